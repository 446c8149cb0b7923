#pragma once
// How a level's ground was laid out on a tile grid: the grid's area, the map's name and the ground's
// material. Authoring data a level carries; nothing in play reads it.
#include "engine/core/RecordCodec.h"
#include "engine/render/Material.h"
#include "game/frame/MonoBase.h"

#include <memory>
#include <string>

/// A box of grid cells: its lowest corner and its size, in cells.
struct MapArea {
    int x = 0, y = 0, z = 0;
    int sizeX = 0, sizeY = 0, sizeZ = 0;
};

template <> struct umbra::RecordFields<MapArea> {
    static constexpr auto members = std::make_tuple(
        Member("x", &MapArea::x), Member("y", &MapArea::y), Member("z", &MapArea::z),
        Member("sizeX", &MapArea::sizeX), Member("sizeY", &MapArea::sizeY), Member("sizeZ", &MapArea::sizeZ));
};

class MapGridMono : public MonoBase {
public:
    MapArea area;
    std::string MapName;
    bool IsOnlytMap = false;
    std::shared_ptr<umbra::Material> planeMaterial;
    umbra::Vector2 mapSize{0, 0};

    const umbra::Vector2& MapSize() const { return mapSize; }
    void MapSize(const umbra::Vector2& size) { mapSize = size; }
};
