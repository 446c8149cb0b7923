#include "game/gameplay/LineOfSight.h"

#include "tests/engine/physics/PhysicsFixtures.h"

#include <gtest/gtest.h>

namespace {

using umbra::Vector3;

// Three 2-tall boxes across the z axis at z = 5: an obstacle at x = 0, a box of another tag at x = 10 and
// an obstacle's trigger volume at x = 20.
TEST(LineOfSightTest, OnlyASolidObstacleOnTheSegmentStandsBetween) {
    umbra::Engine engine;
    umbra::test::Wall("Wall", {0, 0, 5}, {4, 2, 1});
    umbra::test::Wall("Fence", {10, 0, 5}, {4, 2, 1}, "Untagged");
    umbra::test::Wall("Zone", {20, 0, 5}, {4, 2, 1})->isTrigger = true;
    engine.Tick(0.02f);
    struct Case {
        Vector3 from;
        Vector3 to;
        bool between;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, {0, 0.5f, 10}, true, "a wall across the segment"},
        {{0, 0.5f, 10}, {0, 0.5f, 0}, true, "looked at from the other side"},
        {{0, 0.5f, 0}, {0, 1.5f, 10}, true, "a segment that rises"},
        {{0, 0.5f, 0}, {0, 0.5f, 4}, false, "ending short of the wall"},
        {{3, 0.5f, 0}, {3, 0.5f, 10}, false, "passing beside it"},
        {{0, 3, 0}, {0, 3, 10}, false, "passing over it"},
        {{10, 0.5f, 0}, {10, 0.5f, 10}, false, "a box of another tag hides nothing"},
        {{20, 0.5f, 0}, {20, 0.5f, 10}, false, "nor does a trigger volume"},
        {{0, 0.5f, 0}, {0, 0.5f, 0}, false, "a single point"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ObstacleBetween(c.from, c.to), c.between);
    }
}

// A patrol's probe and a knock-back need where the line meets the first obstacle: the nearer of two walls
// in a lane, not a fence of another tag in front of it, and nothing when the line stops short.
TEST(LineOfSightTest, TheFirstObstacleIsTheNearestWithinTheLength) {
    umbra::Engine engine;
    umbra::test::Wall("Fence", {0, 0, 2}, {4, 2, 1}, "Untagged");
    umbra::test::Wall("Near", {0, 0, 5}, {4, 2, 1});
    umbra::test::Wall("Far", {0, 0, 8}, {4, 2, 1});
    engine.Tick(0.02f);
    umbra::RaycastHit hit;
    ASSERT_TRUE(FirstObstacle({0, 0.5f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    ASSERT_TRUE(FirstObstacle({0, 0.5f, 12}, {0, 0, -1}, 100, hit));
    EXPECT_EQ(hit.GetGameObject()->Name(), "Far");
    EXPECT_FALSE(FirstObstacle({0, 0.5f, 0}, {0, 0, 1}, 4.4f, hit));
}

} // namespace
