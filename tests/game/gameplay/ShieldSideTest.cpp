/*
 * Checks IsBehind with hand-placed guards and strikers: only ground positions matter, and a
 * striker exactly beside the guard or on it counts as behind.
 */
#include "game/gameplay/ShieldSide.h"

#include <gtest/gtest.h>

namespace {

using umbra::Vector3;

TEST(ShieldSideTest, BehindIsTheHalfAGuardFacesAwayFrom) {
    struct Case {
        Vector3 guard;
        Vector3 forward;
        Vector3 striker;
        bool behind;
        const char* why;
    };
    // The answers follow the sign of dot(striker - guard, forward) on the ground. For the guard at
    // (3, 0, 3) looking along +x, (2, 0, 5) gives -1, behind, and (4, 0, 1) gives +1, in front.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, true, "straight behind"},
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, true, "exactly beside counts as behind"},
        {{0, 0, 0}, {0, 0, 1}, {0.2f, 0, 1}, false, "in front, a little aside"},
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, true, "on the guard itself"},
        {{3, 0, 3}, {1, 0, 0}, {2, 0, 5}, true, "a guard elsewhere looking along +x, struck from -x"},
        {{3, 0, 3}, {1, 0, 0}, {4, 0, 1}, false, "and from +x"},
        {{0, 0, 0}, {0, -5, 1}, {0, 0, 0.5f}, false, "a tilted forward faces along its ground part"},
        {{0, 1, 0}, {0, 0, 1}, {0, 0, -1}, true, "heights do not count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsBehind(c.guard, c.forward, c.striker), c.behind);
    }
}

} // namespace
