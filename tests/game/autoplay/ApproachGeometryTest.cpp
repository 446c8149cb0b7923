/*
 * Checks, on fixed positions in the ground plane, which points behind a guard a walker is offered
 * and whether a route passes through a sight cone. Each test calls the geometry functions directly
 * and builds its own inputs. The cone cases share one constant guard, while the approach cases use
 * a guard turned along +x, so that behind and beside fall on different axes.
 */
#include "game/autoplay/ApproachGeometry.h"

#include <gtest/gtest.h>

namespace umbra::game {
namespace {

// A guard at the origin looking along +z with a 60 degree cone reaching 5.
const GuardSight kGuard{{0, 0, 0}, {0, 0, 1}, 60, 5};

TEST(ApproachGeometryTest, BackApproachesStartStraightBehindAndTakeTheNearSideFirst) {
    // Guard at (2, 0, 2) looking along +x: its back is towards -x.
    const Vector3 guard{2, 0, 2}, forward{1, 0, 0};
    // With forward +x and a distance of 1.5 the point straight behind is 2 - 1.5 = 0.5 in x, at
    // the guard's own z of 2.
    std::vector<Vector3> fromAbove = BackApproaches(guard, forward, 1.5f, {0, 0, 6});
    ASSERT_EQ(fromAbove.size(), 5u);
    EXPECT_NEAR(fromAbove[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(fromAbove[0].z, 2, 1e-5f);
    for (const Vector3& point : fromAbove) {
        EXPECT_NEAR(glm::length(point - guard), 1.5f, 1e-4f);
        EXPECT_TRUE(IsBehind(guard, forward, point));
        EXPECT_EQ(point.y, 0);
    }
    EXPECT_GT(fromAbove[1].z, guard.z) << "a walker coming from +z is offered the +z side first";
    EXPECT_LT(fromAbove[2].z, guard.z);
    std::vector<Vector3> fromBelow = BackApproaches(guard, forward, 1.5f, {0, 0, -6});
    EXPECT_LT(fromBelow[1].z, guard.z);
    EXPECT_GT(fromBelow[2].z, guard.z);
}

TEST(ApproachGeometryTest, RouteSeenWhenAnyPartOfItCrossesACone) {
    const std::vector<GuardSight> guards{kGuard};
    struct Case {
        std::vector<Vector3> route;
        bool seen;
        const char* why;
    };
    const Case cases[] = {
        {{{-4, 0, 3}, {4, 0, 3}}, true, "a leg straight across the cone, both ends outside it"},
        {{{-4, 0, -1}, {4, 0, -1}}, false, "a leg behind the guard"},
        {{{-4, 0, -1}, {-4, 0, 8}, {4, 0, 8}}, false, "round the cone, beyond its reach"},
        {{{0, 0, 0.2f}, {0, 0, -3}}, false, "leaving the cone from where the walker stands"},
        {{{-4, 0, -1}, {0, 0, 2}}, true, "ending inside it"},
        {{{1, 0, 1}}, false, "a route of one corner goes nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RouteSeen(c.route, guards, 0.5f), c.seen);
    }
    // The legs count 9 along z and 8 along x; the corner's height of 1 adds nothing, so the length
    // is 17.
    EXPECT_FLOAT_EQ(RouteLength({{-4, 0, -1}, {-4, 1, 8}, {4, 0, 8}}), 17);
}

} // namespace
} // namespace umbra::game
