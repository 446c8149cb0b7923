#include "game/gameplay/LevelTemplate.h"

#include "engine/core/TemplateIO.h"
#include "game/gameplay/ColliderTags.h"
#include "game/gameplay/MapItemMono.h"

#include <string>

namespace levelmap {

using nlohmann::json;

namespace {

// Colours of the one interface style, so the level reads as the same night as the screens. The floor's
// flagstones carry its colour themselves; their joints show how fast things move across it.
const json GroundMaterial = {{"color", "#FFFFFF"}, {"texture", "Texture/Game/Tile"}};
const json WallColour = "#3B4E7A";
const json CrateColour = "#8A6A3A";

// Obstacles draw over the vision fans (which keep order 1), so a fan cut by a crate never shows on its
// top; the route stays below them and the figures above (see tools/art/make_art.py).
constexpr int ObstacleOrder = 3;

// The records written here hold no references into the tree.
const umbra::TemplateWritePath NoReferences = [](const umbra::Object*) { return json(); };

json At(const umbra::Vector3& p) {
    return {p.x, p.y, p.z};
}
json Ref(const std::string& path) {
    return {{"ref", path}};
}
json Point(const std::string& name, const umbra::Vector3& at) {
    return {{"name", name}, {"position", At(at)}};
}

// The tilted camera sees well beyond the walls, most of all past the far one; the floor drawn there keeps
// the night from showing through. An even margin keeps the flagstones (2 units a tile) where they were.
// Only the picture grows: the collider, and so touches and the navigation mesh, stay on the map.
constexpr float FloorMargin = 12;

json Plane(const LevelMap& map) {
    float w = static_cast<float>(map.Width()), d = static_cast<float>(map.Depth());
    float drawnW = w + 2 * FloorMargin, drawnD = d + 2 * FloorMargin;
    return {{"name", "Plane"},
            {"position", {w / 2, 0, d / 2}},
            {"components",
             {{{"type", "GroundCollider"}, {"size", {w, d}}},
              {{"type", "MeshFilter"},
               {"mesh", {{"plane", {drawnW, drawnD}}, {"tiles", {drawnW / 2, drawnD / 2}}}}},
              {{"type", "MeshRenderer"}, {"sortingOrder", -10}, {"material", GroundMaterial}}}}};
}

json ObstacleObject(const LevelMap& map, const Obstacle& obstacle, int index) {
    umbra::Vector2 low = map.Min(obstacle.cells), high = map.Max(obstacle.cells);
    umbra::Vector2 centre = (low + high) * 0.5f, size = high - low;
    ObstacleHeight height = HeightOf(obstacle.tile);
    // The box is drawn from the ground up; the collider also reaches below it (see HeightOf).
    float middle = height.top / 2;
    bool crate = obstacle.tile == Tile::Crate;
    return {{"name", (crate ? "Crate" : "Wall") + std::to_string(index)},
            {"tag", ColliderTags::Obstacle},
            {"position", {centre.x, middle, centre.y}},
            {"components",
             {{{"type", "BoxCollider"},
               {"size", {size.x, height.top - height.bottom, size.y}},
               {"overrideHeight", true},
               {"heightRange", {height.bottom - middle, height.top - middle}}},
              {{"type", "MeshFilter"}, {"mesh", {{"box", {size.x, height.top, size.y}}}}},
              {{"type", "MeshRenderer"},
               {"sortingOrder", ObstacleOrder},
               {"material", {{"color", crate ? CrateColour : WallColour}}}}}}};
}

json Obstacles(const LevelMap& map, const std::vector<Obstacle>& obstacles) {
    json children = json::array();
    for (size_t i = 0; i < obstacles.size(); ++i)
        children.push_back(ObstacleObject(map, obstacles[i], static_cast<int>(i)));
    return {{"name", "Obstacles"}, {"children", children}};
}

json SpawnPoints(const LevelMap& map) {
    json children = json::array();
    for (size_t i = 0; i < map.spawns.size(); ++i)
        children.push_back(Point(std::to_string(i + 1), map.Centre(map.spawns[i])));
    return {{"name", "EnemyBirthPoint"}, {"children", children}};
}

json TriggerObject(const LevelMap& map, const TriggerBox& box) {
    umbra::Vector2 low = map.Min(box.cells), high = map.Max(box.cells);
    umbra::Vector2 centre = (low + high) * 0.5f, size = high - low;
    return {{"name", std::string("TriggerBox_") + box.mark},
            {"position", {centre.x, 0, centre.y}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, 2, size.y}}},
              {{"type", "TriggerBoxBase"},
               {"TriggerBoxType", static_cast<int>(box.type)},
               {"EnemyState", static_cast<int>(box.enemyState)},
               {"EnemyBehavior", static_cast<int>(box.enemyBehavior)},
               {"IdleDurationMin", box.idleDurationMin},
               {"IdleDurationMax", box.idleDurationMax},
               {"RotationDir", static_cast<int>(box.rotationDir)}}}}};
}

json TriggerBoxes(const LevelMap& map) {
    json children = json::array();
    for (const TriggerBox& box : map.triggers)
        children.push_back(TriggerObject(map, box));
    return {{"name", "TriggerBox"}, {"children", children}};
}

// The first level's route: every waypoint is the child "end" of a step object, as the tutorial reads it.
json TutorialPoints(const LevelMap& map, const Tutorial& tutorial) {
    json steps = json::array();
    for (size_t i = 0; i < tutorial.waypoints.size(); ++i)
        steps.push_back({{"name", "Step" + std::to_string(i + 1)},
                         {"position", At(map.Centre(tutorial.waypoints[i]))},
                         {"children", {{{"name", "end"}}}}});
    return {{"name", "Point"},
            {"children",
             {{{"name", "PlayerPath"}, {"children", steps}},
              {{"name", "EnemyPath"},
               {"position", At(map.Centre(tutorial.enemyEnd))},
               {"children", {{{"name", "end"}}}}}}}};
}

json EnemyParent(const LevelMap& map) {
    json children = json::array();
    if (map.tutorial) {
        const Tutorial& tutorial = *map.tutorial;
        for (size_t i = 0; i < tutorial.figures.size(); ++i)
            children.push_back({{"name", "GuideEnemy" + std::to_string(i + 1)},
                                {"template", "Prefab/Game/Enemy/GuideEnemy"},
                                {"position", At(map.Centre(tutorial.figures[i]))}});
        for (size_t i = 0; i < tutorial.figures.size(); ++i)
            children.push_back({{"name", "Enemy" + std::to_string(i + 1) + "SectorDetect"},
                                {"template", "Prefab/Game/Enemy/SectorDetect"}});
    }
    return {{"name", "EnemyParent"}, {"children", children}};
}

json PlayerBirthPoint(const LevelMap& map) {
    json point = Point("PlayerBirthPoint", map.Centre(map.start));
    if (map.tutorial)
        point["children"] = {{{"name", "GuidePlayer"}, {"template", "Prefab/Game/Actor/GuidePlayer"}}};
    return point;
}

// The authoring record: one cell per obstacle cell, naming the object that covers it.
json MapRecord(const LevelMap& map, const std::vector<Obstacle>& obstacles) {
    json cells = json::array();
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const Obstacle& o = obstacles[i];
        std::string object = (o.tile == Tile::Crate ? "Crate" : "Wall") + std::to_string(i);
        std::string sprite = o.tile == Tile::Crate ? "crate_01" : "wall_01";
        for (int row = o.cells.first.row; row <= o.cells.last.row; ++row)
            for (int column = o.cells.first.column; column <= o.cells.last.column; ++column)
                cells.push_back(umbra::FieldCodec<MapItemMono::MapItemData::MapCellItem>::Write(
                    {column, map.Depth() - 1 - row, sprite, object}, NoReferences));
    }
    return {{"name", "ObstacleLayer"},
            {"components",
             {{{"type", "MapItemMono"},
               {"YPos", 0.5},
               {"LayerName", "Obstacles"},
               {"mapItemData", {{"listMapCellItem", cells}}}}}}};
}

} // namespace

CellBox PlayArea(const LevelMap& map) {
    CellBox area{{map.Width(), map.Depth()}, {-1, -1}};
    for (int row = 0; row < map.Depth(); ++row)
        for (int column = 0; column < map.Width(); ++column)
            if (map.TileAt({column, row}) == Tile::Floor) {
                area.first = {std::min(area.first.column, column), std::min(area.first.row, row)};
                area.last = {std::max(area.last.column, column), std::max(area.last.row, row)};
            }
    return area;
}

json LevelTemplate(const LevelMap& map, const std::vector<Obstacle>& obstacles) {
    CellBox area = PlayArea(map);
    umbra::Vector2 low = map.Min(area), high = map.Max(area);
    json spawnRefs = json::array();
    for (size_t i = 0; i < map.spawns.size(); ++i)
        spawnRefs.push_back(Ref("EnemyBirthPoint/" + std::to_string(i + 1)));
    json size = {map.Width(), map.Depth()};
    json level = {
        {"name", map.name},
        {"components",
         {{{"type", "LevelItem"},
           {"listEnemyBirthPoint", spawnRefs},
           {"PlayerBirthPoint", Ref("PlayerBirthPoint")},
           {"EnemyParent", Ref("EnemyParent")},
           {"LeftBottom", Ref("LeftBottom")},
           {"RightTop", Ref("RightTop")},
           {"mapSize", size},
           {"Plane", Ref("Plane")}},
          {{"type", "LevelNavMesh"},
           {"agentRadius", LevelNavigationSettings().agentRadius},
           {"cellSize", LevelNavigationSettings().cellSize},
           {"edgeMaxError", LevelNavigationSettings().edgeMaxError}},
          {{"type", "MapGridMono"},
           {"area",
            {{"x", 0}, {"y", 0}, {"z", 0}, {"sizeX", map.Width()}, {"sizeY", 1}, {"sizeZ", map.Depth()}}},
           {"MapName", map.name},
           {"IsOnlytMap", false},
           {"mapSize", size}}}},
        {"children",
         {Plane(map), Obstacles(map, obstacles), SpawnPoints(map), PlayerBirthPoint(map), EnemyParent(map),
          Point("LeftBottom", {low.x, 0, low.y}), Point("RightTop", {high.x, 0, high.y}), TriggerBoxes(map),
          MapRecord(map, obstacles)}}};
    if (map.tutorial) level["children"].push_back(TutorialPoints(map, *map.tutorial));
    return level;
}

} // namespace levelmap
