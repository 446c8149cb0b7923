/*
 * Registers a tile layer's height, layer name and cells by name with the component registry.
 */
#include "game/gameplay/MapItemMono.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(MapItemMono) {
    r.Base<umbra::Behaviour>()
        .Field("YPos", &MapItemMono::YPos)
        .Field("LayerName", &MapItemMono::LayerName)
        .Field("mapItemData", &MapItemMono::mapItemData);
}
