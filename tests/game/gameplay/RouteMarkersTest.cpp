// How many markers a route segment gets, for the assassin's spacing and the tutorial's half-unit one,
// and what an unusable spacing from a scene gives.
#include "game/gameplay/RouteMarkers.h"

#include <gtest/gtest.h>

#include <limits>

namespace umbra::test {
namespace {

TEST(RouteMarkersTest, ASegmentGetsOneMarkerForEveryWholeSpacingAndAtLeastOne) {
    const struct {
        float dist;
        float spacing;
        int markers;
    } cases[] = {
        {3.5f, 1.0f, 3}, {0.4f, 1.0f, 1}, // shorter than the spacing: still one
        {0.0f, 1.0f, 1}, {1.0f, 1.0f, 1}, {2.0f, 1.0f, 2},
        {2.2f, 0.5f, 4}, // the tutorial's spacing: twice the length, truncated
        {1.5f, 0.5f, 3}, {0.3f, 0.5f, 1}, {7.0f, 2.5f, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RouteMarkers::Count(c.dist, c.spacing), c.markers) << c.dist << " at " << c.spacing;
}

// A scene may carry a spacing of zero or below: dividing by it would ask for billions of markers.
TEST(RouteMarkersTest, ASpacingNotAboveZeroGivesNoMarkers) {
    for (const float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(RouteMarkers::Count(3.5f, spacing), 0) << spacing;
        EXPECT_EQ(RouteMarkers::Count(0.0f, spacing), 0) << spacing;
    }
}

} // namespace
} // namespace umbra::test
