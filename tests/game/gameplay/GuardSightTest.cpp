/*
 * Checks InSightCone against a table of guards and points, where each row pins one rule of reach,
 * angle, height or facing, or a limiting width of the cone.
 */
#include "game/gameplay/GuardSight.h"

#include <gtest/gtest.h>

namespace {

using umbra::Vector3;

// A guard at the origin looking along +z with a 60 degree cone reaching 5.
const GuardSight kGuard{{0, 0, 0}, {0, 0, 1}, 60, 5};

TEST(GuardSightTest, TheConeCoversItsReachAndWidthOnTheGround) {
    struct Case {
        GuardSight sight;
        Vector3 point;
        bool covered;
        const char* why;
    };
    // The two sideways points differ only in angle: 2.2 across and 4 ahead is 28.8 degrees at
    // distance 4.57, 2.4 across is 31.0 degrees at 4.66, so both are within reach 5 and the 30
    // degree half angle decides. The guard raised by 2 is 5.29 from its point in space but 4.9 on
    // the ground, so counting height would fail that row.
    const Case cases[] = {
        {kGuard, {0, 0, 4}, true, "straight ahead, within reach"},
        {kGuard, {0, 0.5f, 4}, true, "heights do not count"},
        {{{0, 2, 0}, {0, 0, 1}, 60, 5}, {0, 0, 4.9f}, true, "nor does the guard's own height"},
        {kGuard, {0, 0, 5}, true, "exactly at the reach"},
        {kGuard, {0, 0, 5.5f}, false, "beyond reach"},
        {kGuard, {2.2f, 0, 4}, true, "29 degrees off, inside the half angle"},
        {kGuard, {2.4f, 0, 4}, false, "31 degrees off, outside it"},
        {kGuard, {0, 0, -2}, false, "behind"},
        {kGuard, {0, 0, 0}, true, "on the guard itself, straight ahead"},
        {{{0, 0, 0}, {0, 0, 1}, 0, 5}, {0, 0, 0}, false, "a cone of no width covers nothing"},
        {{{0, 0, 0}, {0, 3, 2}, 60, 5}, {0, 0, 4}, true, "a tilted forward looks along its ground part"},
        {{{3, 0, 3}, {1, 0, 0}, 90, 5}, {6, 0, 5.9f}, true, "a guard elsewhere, looking along +x"},
        {{{0, 0, 0}, {0, 0, 1}, 360, 5}, {0, 0, -2}, true, "a full circle sees behind"},
        {{{0, 0, 0}, {0, 0, 1}, 400, 5}, {0, 0, -2}, true, "and so does a wider one"},
        {{{0, 0, 0}, {0, 0, 1}, 360, 5}, {0, 0, -6}, false, "but not beyond reach"},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a failure, so the trace tells which row failed.
        SCOPED_TRACE(c.why);
        EXPECT_EQ(InSightCone(c.sight, c.point), c.covered);
    }
}

} // namespace
