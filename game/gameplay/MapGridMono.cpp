/*
 * Registers the ground layout component's own fields by name with the component registry, on top
 * of the engine's Behaviour base.
 */
#include "game/gameplay/MapGridMono.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(MapGridMono) {
    r.Base<umbra::Behaviour>()
        .Field("area", &MapGridMono::area)
        .Field("MapName", &MapGridMono::MapName)
        .Field("IsOnlytMap", &MapGridMono::IsOnlytMap)
        .Field("planeMaterial", &MapGridMono::planeMaterial)
        .Field("mapSize", &MapGridMono::mapSize);
}
