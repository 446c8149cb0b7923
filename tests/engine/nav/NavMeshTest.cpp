#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavTestLevels.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace umbra {
namespace {

using test::DistanceToRect;
using test::FlatLength;
using test::NavLevel;
using test::Radius;

// The shortest way round a convex obstacle kept at a clearance: tangents to the quarter circles about
// the wall's two near corners and the straight run between them.
float RouteRoundWallEnd(Vector2 start, Vector2 cornerA, Vector2 cornerB, Vector2 end, float r) {
    auto leg = [r](Vector2 from, Vector2 corner, Vector2 across) {
        Vector2 toCorner = corner - from;
        float d = glm::length(toCorner);
        float tangent = std::sqrt(d * d - r * r);
        // Angle turned on the arc between the tangent point and the run along the wall's end.
        float towards = std::atan2(across.y, across.x) - std::atan2(toCorner.y, toCorner.x);
        float arc = std::abs(std::remainder(towards, 2 * std::numbers::pi_v<float>)) + std::asin(r / d);
        return tangent + r * arc;
    };
    return leg(start, cornerA, cornerB - cornerA) + glm::length(cornerB - cornerA) +
           leg(end, cornerB, cornerA - cornerB);
}

using NavMeshPathTest = NavLevel;

TEST_F(NavMeshPathTest, BendsRoundAWallAtItsCornersPlusClearance) {
    Load(test::WallLevel());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0.5f, 0.4f}, {3, 0, 0.4f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // The start and end are kept exactly, on the ground, whatever height the query came at.
    EXPECT_TRUE(math::Approximately(path.corners.front(), {-3, 0, 0.4f}));
    EXPECT_TRUE(math::Approximately(path.corners.back(), {3, 0, 0.4f}));

    const Vector2 wallHalf{0.25f, 3.0f};
    const bool overTop = path.corners[1].z > 0;
    const float endZ = overTop ? 3.0f : -3.0f;
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        const Vector3& c = path.corners[i];
        EXPECT_EQ(c.y, 0.0f);
        EXPECT_NEAR(DistanceToRect(c, {0, 0}, wallHalf), Radius, 0.05f) << "corner " << i;
        float toWallCorner = std::min(glm::length(Vector2{c.x - 0.25f, c.z - endZ}),
                                      glm::length(Vector2{c.x + 0.25f, c.z - endZ}));
        EXPECT_NEAR(toWallCorner, Radius, 0.05f) << "corner " << i << " should sit on a corner's clearance arc";
    }
    float exact = RouteRoundWallEnd({-3, 0.4f}, {-0.25f, endZ}, {0.25f, endZ}, {3, 0.4f}, Radius);
    EXPECT_TRUE(overTop) << "the way over the top end is the shorter one";
    EXPECT_NEAR(FlatLength(path.corners), exact, 0.08f);
}

TEST_F(NavMeshPathTest, OpenGroundGivesTheStraightLine) {
    Load(test::OpenGround());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, -4}, {5, 0, 3}, path));
    ASSERT_EQ(path.corners.size(), 2u);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshPathTest, ObstaclesAgentsStepOverOrWalkUnderAreNotCutOut) {
    NavMeshBuildInput input = test::OpenGround();
    input.boxes.push_back({{0, 0}, {0.5f, 5}, 0, {0, 0.3f}});   // a kerb, below the climb
    input.boxes.push_back({{2, 0}, {0.5f, 5}, 0, {2.5f, 3.0f}}); // a beam, above the agent's head
    input.boxes.push_back({{-2, 0}, {0.5f, 5}, 0, {1.5f, 3.0f}}); // hangs low enough to block
    Load(input);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-0.8f, 0, 0}, {4, 0, 0}, path));
    EXPECT_EQ(path.corners.size(), 2u);
    ASSERT_TRUE(NavMesh::CalculatePath({-0.8f, 0, 0}, {-4, 0, 0}, path));
    EXPECT_GT(path.corners.size(), 2u);
}

TEST_F(NavMeshPathTest, CirclesAndTurnedBoxesAreCutOutWithClearance) {
    NavMeshBuildInput input = test::OpenGround();
    input.circles.push_back({{0, 0}, 1.0f, {0, 2}});
    // A 6 by 0.5 wall turned by 90 degrees stands along the x axis at z = 5.
    input.boxes.push_back({{0, 5}, {3.0f, 0.25f}, 90, {0, 2}});
    Load(input);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, path));
    ASSERT_GT(path.corners.size(), 2u);
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_NEAR(glm::length(math::Flat(path.corners[i])), 1.0f + Radius, 0.05f);

    // Turned, the wall runs along z from 2 to 8, so a route across it at z = 5 bends round an end.
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 5}, {3, 0, 5}, path));
    ASSERT_GT(path.corners.size(), 2u);
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_NEAR(DistanceToRect(path.corners[i], {0, 5}, {0.25f, 3.0f}), Radius, 0.05f);
}

TEST_F(NavMeshPathTest, UnreachableTargetGivesAPartialRouteToTheNearestReachablePoint) {
    NavMeshBuildInput input;
    input.grounds.push_back({{-10, -5}, {-1, 5}});
    input.grounds.push_back({{1, -5}, {10, 5}});
    Load(input);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // The left island's edge, less the clearance, is the nearest it gets.
    EXPECT_NEAR(path.corners.back().x, -1 - Radius, 0.05f);
    EXPECT_NEAR(path.corners.back().z, 0, 0.05f);
}

TEST_F(NavMeshPathTest, NoRouteLeavesAnEmptyInvalidPath) {
    Load(test::OpenGround());
    NavMeshPath path;
    path.corners = {{1, 0, 1}};
    path.status = NavMeshPathStatus::PathComplete;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {40, 0, 40}, path)); // target far off the mesh
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::CalculatePath({-40, 0, 0}, {0, 0, 0}, path)); // start far off the mesh
    world().Clear();
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshNoWorldTest, QueriesWithoutANavigationWorldFindNothing) {
    Engine engine;
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_FALSE(NavMesh::FindClosestEdge({0, 0, 0}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(engine.FindService<NavigationWorld>(), nullptr);
}

using NavMeshEdgeTest = NavLevel;

TEST_F(NavMeshEdgeTest, ClosestEdgeBesideAWallHasTheWallsNormal) {
    NavMeshBuildInput input = test::OpenGround();
    input.boxes.push_back({{0, 0}, {2.0f, 0.25f}, 0, {0, 2}});
    Load(input);
    struct Case {
        Vector3 query;
        Vector3 edge;
        Vector3 normal;
    };
    const Case cases[] = {
        {{0.3f, 0, 1.2f}, {0.3f, 0, 0.75f}, {0, 0, 1}},     // north face
        {{-0.6f, 0, -1.0f}, {-0.6f, 0, -0.75f}, {0, 0, -1}}, // south face
        {{2.9f, 0, 0.1f}, {2.5f, 0, 0.1f}, {1, 0, 0}},      // east end
        {{9.3f, 0, 4.0f}, {9.5f, 0, 4.0f}, {-1, 0, 0}},     // the ground's own border
        {{0, 0, 6.0f}, {0, 0, 9.5f}, {0, 0, -1}},           // open ground, the border a few metres off
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::FindClosestEdge(c.query, hit));
        EXPECT_TRUE(hit.hit);
        EXPECT_NEAR(hit.position.x, c.edge.x, 0.03f) << c.query.x << "," << c.query.z;
        EXPECT_NEAR(hit.position.z, c.edge.z, 0.03f) << c.query.x << "," << c.query.z;
        EXPECT_EQ(hit.position.y, 0.0f);
        EXPECT_NEAR(hit.distance, glm::length(c.query - c.edge), 0.03f);
        EXPECT_GT(glm::dot(hit.normal, c.normal), 0.999f) << c.query.x << "," << c.query.z;
    }
}

// Route corners lie on the boundary itself; pushing them off along the normal must move them away
// from the obstacle, so the normal cannot be the (zero) direction from the edge to the point.
TEST_F(NavMeshEdgeTest, PointsOnTheBoundaryGetAUnitNormalPointingAwayFromTheObstacle) {
    Load(test::WallLevel());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0.4f}, {3, 0, 0.4f}, path));
    ASSERT_GE(path.corners.size(), 3u);
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::FindClosestEdge(path.corners[i], hit));
        EXPECT_LT(hit.distance, 0.02f);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        Vector3 pushed = hit.position + hit.normal * 1.0f;
        EXPECT_GT(DistanceToRect(pushed, {0, 0}, {0.25f, 3}), Radius + 0.9f) << "corner " << i;
    }
}

TEST_F(NavMeshEdgeTest, PointsOffTheMeshAreTakenOntoItFirst) {
    Load(test::WallLevel());
    NavMeshHit hit;
    // Inside the clearance band beside the wall: the nearest mesh point is on the edge itself.
    ASSERT_TRUE(NavMesh::FindClosestEdge({0.4f, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, 0.75f, 0.03f);
    EXPECT_LT(hit.distance, 0.01f);
    EXPECT_GT(hit.normal.x, 0.99f);
    EXPECT_FALSE(NavMesh::FindClosestEdge({30, 0, 30}, hit));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshEdgeTest, SamplePositionFindsTheNearestPointWithinReach) {
    Load(test::WallLevel());
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0.3f, 0, 1.0f}, hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 0.75f, 0.03f);
    EXPECT_NEAR(hit.distance, 0.45f, 0.03f);
    EXPECT_FALSE(NavMesh::SamplePosition({0.3f, 0, 1.0f}, hit, 0.2f));
    ASSERT_TRUE(NavMesh::SamplePosition({5, 2, 5}, hit, 0.1f));
    EXPECT_TRUE(math::Approximately(hit.position, {5, 0, 5}));
}

TEST(NavMeshBuilderTest, RefusesInputThatCannotMakeAMesh) {
    struct Case {
        const char* what;
        NavMeshBuildInput input;
        NavMeshBuildSettings settings;
    };
    NavMeshBuildSettings coarse = test::LevelSettings();
    NavMeshBuildInput covered = test::OpenGround();
    covered.boxes.push_back({{0, 0}, {11, 11}, 0, {0, 2}});
    NavMeshBuildInput flat;
    flat.grounds.push_back({{0, 0}, {5, 0}});
    NavMeshBuildSettings hugeRadius = coarse;
    hugeRadius.agentRadius = 10;
    NavMeshBuildSettings noCells = coarse;
    noCells.cellSize = 0;
    NavMeshBuildSettings tooFine = coarse;
    tooFine.cellSize = 0.001f;
    // Fewer than 8000 cells a side, but more in all than Recast's 24-bit cell index holds.
    NavMeshBuildInput vast;
    vast.grounds.push_back({{0, 0}, {411, 411}});
    NavMeshBuildSettings levelCells = coarse;
    levelCells.cellSize = 0.1f;
    const Case cases[] = {
        {"no ground", NavMeshBuildInput{}, coarse},
        {"a ground without area", flat, coarse},
        {"everything covered", covered, coarse},
        {"a radius beyond the erosion limit", test::OpenGround(), hugeRadius},
        {"no cell size", test::OpenGround(), noCells},
        {"too many cells", test::OpenGround(), tooFine},
        {"more cells than can be indexed", vast, levelCells},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExpectLoggedError expected("Navigation mesh build failed");
        EXPECT_EQ(NavMeshBuilder::Build(c.input, c.settings), nullptr);
    }
}

TEST(NavMeshBuilderTest, AFailedBuildLeavesTheWorldWithoutAMesh) {
    Engine engine;
    auto& world = engine.Service<NavigationWorld>();
    ASSERT_TRUE(world.Build(test::OpenGround(), test::LevelSettings()));
    test::ExpectLoggedError expected("Navigation mesh build failed: there is no ground");
    EXPECT_FALSE(world.Build(NavMeshBuildInput{}, test::LevelSettings()));
    EXPECT_FALSE(world.HasNavMesh());
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
}

} // namespace
} // namespace umbra
