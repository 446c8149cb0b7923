#pragma once
// One layer of tiles of a level's grid: the cells it occupies, each naming its sprite, material and the
// object placed on it. Authoring data a level carries; nothing in play reads it.
#include "engine/core/OptionalCodec.h"
#include "engine/core/RecordCodec.h"
#include "game/frame/MonoBase.h"

#include <optional>
#include <string>
#include <vector>

class MapItemMono : public MonoBase {
public:
    struct MapItemData {
        struct MapCellItem {
            MapCellItem() = default;
            /// The sprite file is the name followed by ".PNG", the material file the name followed by
            /// ".mat", and the sprite's parent the part of the name before its first "_" (none when the
            /// name has no "_").
            MapCellItem(int x, int y, const std::string& spriteName, const std::string& objName);

            int X() const { return x; }
            int Y() const { return y; }
            const std::string& SpriteName() const { return spriteName; }
            const std::optional<std::string>& SpriteParent() const { return spriteParent; }
            const std::string& MaterialName() const { return materialName; }
            const std::string& ObjName() const { return objName; }

            int32_t x = 0;
            int32_t y = 0;
            std::string spriteName;
            std::optional<std::string> spriteParent;
            std::string materialName;
            std::string objName;
        };

        /// Appends a cell built from the arguments.
        void Add(int x, int y, const std::string& spriteName, const std::string& objName) {
            listMapCellItem.emplace_back(x, y, spriteName, objName);
        }

        std::vector<MapCellItem> listMapCellItem;
    };

    float YPos = 0.5f;
    std::string LayerName;
    MapItemData mapItemData;

    MapItemData& MapItemDatas() { return mapItemData; }
    void MapItemDatas(const MapItemData& data) { mapItemData = data; }
};

template <> struct umbra::RecordFields<MapItemMono::MapItemData::MapCellItem> {
    using Cell = MapItemMono::MapItemData::MapCellItem;
    static constexpr auto members =
        std::make_tuple(Member("x", &Cell::x), Member("y", &Cell::y), Member("spriteName", &Cell::spriteName),
                        Member("spriteParent", &Cell::spriteParent),
                        Member("materialName", &Cell::materialName), Member("objName", &Cell::objName));
};

template <> struct umbra::RecordFields<MapItemMono::MapItemData> {
    static constexpr auto members =
        std::make_tuple(Member("listMapCellItem", &MapItemMono::MapItemData::listMapCellItem));
};

inline MapItemMono::MapItemData::MapCellItem::MapCellItem(int x_, int y_, const std::string& spriteName_,
                                                          const std::string& objName_)
    : x(x_), y(y_), spriteName(spriteName_ + ".PNG"), materialName(spriteName_ + ".mat"), objName(objName_) {
    if (size_t underscore = spriteName_.find('_'); underscore != std::string::npos)
        spriteParent = spriteName_.substr(0, underscore);
}
