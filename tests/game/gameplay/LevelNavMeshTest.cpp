/*
 * Checks the navigation mesh that a level with a LevelNavMesh component puts in place when it is
 * instantiated, first on small levels spelled out as JSON and then on the ten shipped ones. Routes
 * are asked for through static NavMesh calls, so the mesh is state shared through the engine, not
 * something a level hands back. Order therefore matters: a level must be instantiated before a
 * route is planned, and a level that is replaced must go without taking its successor's mesh
 * along.
 */
#include "game/gameplay/LevelNavMesh.h"
#include "game/gameplay/MapGridMono.h"
#include "game/gameplay/MapItemMono.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationWorld.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace umbra::test {
namespace {

// A 10 by 10 ground with a wall across it; `gap` leaves an opening at its right end.
std::string LevelWithWall(const std::string& name, bool gap, const std::string& wallTag = "Obs") {
    // Length and centre have to change together to keep the left end at x 0: 7 long around 3.5
    // covers x 0 to 7 and leaves 7 to 10 open, while 10 long around 5 covers the whole width.
    std::string wallLength = gap ? "7" : "10";
    std::string wallX = gap ? "3.5" : "5";
    // Marker carries the obstacle tag, so its isTrigger flag alone sets it apart from a real
    // obstacle. It covers x 7 to 9 and z 7 to 9, clear of the wall.
    return R"({"name": ")" + name + R"(", "components": [{"type": "LevelNavMesh"}], "children": [
        {"name": "Plane", "position": [5, 0, 5], "components": [{"type": "GroundCollider", "size": [10, 10]}]},
        {"name": "Wall", "tag": ")" +
           wallTag + R"(", "position": [)" + wallX + R"(, 0.75, 5],
         "components": [{"type": "BoxCollider", "size": [)" +
           wallLength + R"(, 1.6, 1]}]},
        {"name": "Marker", "tag": "Obs", "position": [8, 0, 8],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}]})";
}

class LevelNavMeshTest : public GameFixture {
protected:
    GameObject* Level(const std::string& name, const std::string& json) {
        WriteAsset("Prefab/Game/Level/" + name + ".json", json);
        return engine->Instantiate(Resources::LoadTemplate("Prefab/Game/Level/" + name));
    }
    // Start and target lie on opposite sides of the wall at x 2, far from the opening, so a
    // complete route has to bend unless the wall was not cut.
    static NavMeshPathStatus Route(NavMeshPath& path) {
        NavMesh::CalculatePath({2, 0, 2}, {2, 0, 8}, path);
        return path.status;
    }
};

TEST_F(LevelNavMeshTest, ObstaclesTaggedObsAreCutAndRoutesGoRoundThem) {
    Level("Gap", LevelWithWall("Gap", true));
    NavMeshPath path;
    ASSERT_EQ(Route(path), NavMeshPathStatus::PathComplete);
    // A straight route has just its start and its end as corners, so a third one proves a detour.
    ASSERT_GT(path.corners.size(), 2u) << "the route bends through the opening";
    for (const Vector3& corner : path.corners) {
        // Distance to the wall's footprint, x 0 to 7 and z 4.5 to 5.5: the clearance less a voxel.
        float dx = std::max(corner.x - 7, 0.0f), dz = std::max(std::abs(corner.z - 5) - 0.5f, 0.0f);
        // Both terms are clamped at zero beside the wall, so this is the distance to the nearest
        // point of its rectangle: a corner at x 7.3, z 4.1 gives 0.3 and 0.4, hence 0.5.
        EXPECT_GE(std::hypot(dx, dz), 0.3f) << corner.x << ", " << corner.z;
    }
}

TEST_F(LevelNavMeshTest, ColliderWithAnotherTagOrATriggerCutsNothing) {
    // The wall spans the full width here: had it been cut in spite of its tag, no route could be
    // complete.
    Level("Open", LevelWithWall("Open", false, "Enemy"));
    NavMeshPath path;
    EXPECT_EQ(Route(path), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(path.corners.size(), 2u) << "straight across";
    // This line runs along x 8 straight through the trigger's z 7 to 9.
    NavMesh::CalculatePath({8, 0, 6}, {8, 0, 9.5f}, path);
    EXPECT_EQ(path.corners.size(), 2u) << "the trigger box is no obstacle";
}

TEST_F(LevelNavMeshTest, ANewLevelIgnoresTheOneItReplacesWhileThatWaitsToBeDestroyed) {
    GameObject* closed = Level("Closed", LevelWithWall("Closed", false));
    NavMeshPath path;
    EXPECT_NE(Route(path), NavMeshPathStatus::PathComplete) << "the wall closes the level";
    engine->Destroy(closed); // takes effect at the end of the frame, after the next level is built
    // The closed level is still in the scene at this point. If its full-width wall were gathered
    // too, it would cover the opening and the route below would fail.
    Level("Gap", LevelWithWall("Gap", true));
    EXPECT_EQ(Route(path), NavMeshPathStatus::PathComplete);
    Frames(1);
    ASSERT_TRUE(engine->Service<NavigationWorld>().HasNavMesh())
        << "the old level takes down only its own mesh";
    EXPECT_EQ(Route(path), NavMeshPathStatus::PathComplete);
}

TEST_F(LevelNavMeshTest, LevelWithoutGroundIsReportedAndLeavesNoMesh) {
    // A good level comes first, so that there is a mesh which the level without ground has to
    // clear.
    Level("Gap", LevelWithWall("Gap", true));
    ExpectLoggedError expected("Level \"Void(Clone)\" has no bounded ground to walk on");
    Level("Void", R"({"name": "Void", "components": [{"type": "LevelNavMesh"}]})");
    EXPECT_FALSE(engine->Service<NavigationWorld>().HasNavMesh());
}

// The game's own levels, as the build compiled them: at run time each builds the mesh its compiler
// checked, and every spawn point can be walked to from the start.
TEST_F(LevelNavMeshTest, EveryShippedLevelReachesItsSpawnPointsFromTheStart) {
    Resources::SetRoot(UMBRA_ASSET_DIR);
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE("Level" + std::to_string(id));
        log::Capture quiet; // parts of the game a level names may not be built yet
        GameObject* level =
            engine->Instantiate(Resources::LoadTemplate("Prefab/Game/Level/Level" + std::to_string(id)));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetComponent<MapGridMono>(), nullptr);
        auto* layer =
            level->GetTransform()->Find("ObstacleLayer")->GetGameObject()->GetComponent<MapItemMono>();
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->MapItemDatas().listMapCellItem.empty()) << "the walls are on record";
        Vector3 start = level->GetTransform()->Find("PlayerBirthPoint")->Position();
        Transform* spawns = level->GetTransform()->Find("EnemyBirthPoint");
        // Without this check, a level that lost its spawn points would pass the loop below with
        // nothing tested; only level 1 may have none.
        EXPECT_TRUE(id == 1 || spawns->ChildCount() > 0);
        for (Transform* spawn : spawns->Children()) {
            NavMeshPath path;
            NavMesh::CalculatePath(start, spawn->Position(), path);
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << spawn->GetGameObject()->Name();
        }
        // The frame lets the destruction happen before the next level is built.
        engine->Destroy(level);
        Frames(1);
    }
}

} // namespace
} // namespace umbra::test
