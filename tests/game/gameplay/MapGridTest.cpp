/*
 * Checks the map records that a level's grid components carry: how a cell derives its file names
 * and parent from a sprite name, and how the records pass through templates. The cell cases work
 * on plain data without an engine, while the template tests go from JSON text through loading and
 * instantiating to live components and back to JSON. The point that runs through both is that a
 * cell with no sprite parent differs from one whose parent is an empty string.
 */
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateIO.h"
#include "game/gameplay/MapGridMono.h"
#include "game/gameplay/MapItemMono.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

namespace umbra::test {
namespace {

using Cell = MapItemMono::MapItemData::MapCellItem;

// One sprite name and the parent expected from it, which is the text before the first underscore:
// "floor_a_2" gives "floor", "_01" gives an empty but present parent, and "crate" gives none.
struct CellCase {
    const char* name;
    const char* spriteName;
    std::optional<std::string> spriteParent;
};

class MapCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(MapCellTest, FileNamesAndParentComeFromTheSpriteName) {
    MapItemMono::MapItemData data;
    // The object name has nothing in common with the sprite names, which shows that it is stored
    // as passed and not derived.
    data.Add(3, 4, GetParam().spriteName, "Wall7");
    ASSERT_EQ(data.listMapCellItem.size(), 1u);
    const Cell& cell = data.listMapCellItem.front();
    EXPECT_EQ(cell.X(), 3);
    EXPECT_EQ(cell.Y(), 4);
    EXPECT_EQ(cell.SpriteName(), std::string(GetParam().spriteName) + ".PNG");
    EXPECT_EQ(cell.MaterialName(), std::string(GetParam().spriteName) + ".mat");
    EXPECT_EQ(cell.SpriteParent(), GetParam().spriteParent);
    EXPECT_EQ(cell.ObjName(), "Wall7");
}

INSTANTIATE_TEST_SUITE_P(Cases, MapCellTest,
                         ::testing::Values(CellCase{"WordUnderscoreNumber", "wall_01", "wall"},
                                           CellCase{"LeadingUnderscore", "_01", ""},
                                           CellCase{"NoUnderscore", "crate", std::nullopt},
                                           CellCase{"FirstUnderscoreOnly", "floor_a_2", "floor"}),
                         [](const ::testing::TestParamInfo<CellCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, so the case's own name is used
                             // and not the sprite name.
                             return std::string(param.param.name);
                         });

class MapGridTemplateTest : public GameFixture {};

// The grid record survives a template's read, a clone and a write back unchanged, unset parent included.
TEST_F(MapGridTemplateTest, GridAndLayerReadCloneAndWriteBack) {
    // The second cell leaves out spriteParent altogether, which must read as unset.
    WriteAsset("Prefab/Grid.json", R"({"name": "Grid", "components": [
        {"type": "MapGridMono", "area": {"x": 0, "y": 0, "z": 0, "sizeX": 14, "sizeY": 1, "sizeZ": 20},
         "MapName": "Level2", "IsOnlytMap": true, "mapSize": [14, 20]},
        {"type": "MapItemMono", "YPos": 0.75, "LayerName": "Obstacles", "mapItemData": {"listMapCellItem": [
            {"x": 1, "y": 2, "spriteName": "wall_01.PNG", "spriteParent": "wall", "materialName": "wall_01.mat",
             "objName": "Wall0"},
            {"x": 2, "y": 2, "spriteName": "crate.PNG", "materialName": "crate.mat", "objName": "Crate1"}]}}]})");
    GameObject* grid = engine->Instantiate(Resources::LoadTemplate("Prefab/Grid"));
    ASSERT_NE(grid, nullptr);
    auto* map = grid->GetComponent<MapGridMono>();
    auto* layer = grid->GetComponent<MapItemMono>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->area.sizeZ, 20);
    EXPECT_TRUE(map->IsOnlytMap);
    EXPECT_EQ(map->MapSize(), Vector2(14, 20));
    const auto& cells = layer->MapItemDatas().listMapCellItem;
    // The size is asserted, not just expected, because the lines below index both cells.
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].SpriteParent(), "wall");
    EXPECT_FALSE(cells[1].SpriteParent().has_value());
    EXPECT_FLOAT_EQ(layer->YPos, 0.75f);

    nlohmann::json written = templates::Write(grid);
    const nlohmann::json& writtenLayer = written["components"][2]; // after the transform and the grid
    // An unset parent is written as an explicit null although the input had no such key. The
    // reference is const, so this lookup cannot add a missing key as a null of its own.
    EXPECT_EQ(writtenLayer["mapItemData"]["listMapCellItem"][1]["spriteParent"], nullptr);
    EXPECT_EQ(writtenLayer["mapItemData"]["listMapCellItem"][0]["objName"], "Wall0");
    EXPECT_EQ(written["components"][1]["area"]["sizeX"], 14);
}

TEST_F(MapGridTemplateTest, RecordThatIsNotAnObjectIsATemplateErrorNotACrash) {
    WriteAsset("Prefab/Bad.json", R"({"name": "Bad", "components": [{"type": "MapGridMono", "area": 5}]})");
    // The expectation has to be in place before the load that logs the error; an exception
    // escaping from the load would fail the test as well.
    ExpectLoggedError named("Prefab/Bad");
    Resources::LoadTemplate("Prefab/Bad");
}

} // namespace
} // namespace umbra::test
