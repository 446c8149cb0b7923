/*
 * Checks ArrivedOnGround against pairs of target and position: the limit of 0.05 is inclusive, and
 * height is left out of the distance.
 */
#include "game/gameplay/GroundArrival.h"

#include <gtest/gtest.h>

namespace {

using umbra::Vector3;

TEST(GroundArrivalTest, AWalkerHasArrivedWithinFiveCentimetresOnTheGround) {
    struct Case {
        Vector3 target;
        Vector3 position;
        bool arrived;
        const char* why;
    };
    // The second row is off by 0.03 on both x and z, so its distance is about 0.042, within the
    // limit.
    const Case cases[] = {
        {{3, 0, 4}, {3, 0, 4}, true, "on the spot"},
        {{3, 0, 4}, {3.03f, 0, 4.03f}, true, "four centimetres off"},
        {{0, 0, 0}, {0.05f, 0, 0}, true, "exactly at the limit"},
        {{3, 0, 4}, {3, 0, 4.06f}, false, "six centimetres off"},
        {{3, 2, 4}, {3, 0, 4.04f}, true, "a target above the ground"},
        {{3, 0, 4}, {3, 1.5f, 4}, true, "a walker whose body stands above it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ArrivedOnGround(c.target, c.position), c.arrived);
    }
}

} // namespace
