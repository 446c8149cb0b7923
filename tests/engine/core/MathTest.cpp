/*
 * Checks angle, rounding and random-point helpers at the inputs where a plain formula goes astray:
 * vectors too short to have a direction, exact halves, and points crowding the centre of a disc.
 */
#include "engine/core/Math.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace umbra {
namespace {

struct AngleCase {
    Vector3 from, to;
    float degrees;
};

TEST(MathTest, AngleBetweenDirectionsIgnoresTheirLengths) {
    // Zero or tiny vectors must give 0, not NaN; the two of length 1e-9 are perpendicular but
    // still count as having no direction.
    const AngleCase cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 90}, {{2, 0, 0}, {-5, 0, 0}, 180}, {{0, 0, 3}, {0, 0, 1}, 0},
        {{1, 0, 1}, {0, 0, 4}, 45}, {{0, 0, 0}, {1, 0, 0}, 0},    {{1e-9f, 0, 0}, {0, 0, 1e-9f}, 0},
    };
    for (const AngleCase& c : cases)
        EXPECT_NEAR(math::Angle(c.from, c.to), c.degrees, 1e-3f)
            << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
}

TEST(MathTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{2.5f, 2}, {3.5f, 4},  {-2.5f, -2}, {45.5f, 46}, {44.5f, 44},
                                           {60, 60},  {0.49f, 0}, {0.51f, 1},  {-0.5f, 0}};
    for (auto [value, rounded] : cases)
        EXPECT_EQ(math::RoundToInt(value), rounded) << value;
}

TEST(MathTest, PointsInsideTheUnitCircleCoverItEvenly) {
    // A fixed seed makes the draws repeatable.
    Random::InitState(7);
    int inner = 0, right = 0;
    constexpr int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        inner += glm::dot(p, p) <= 0.25f; // the inner disc of radius 0.5 holds a quarter of the area
        right += p.x > 0;
    }
    // Drawing the radius evenly would put half the points in the inner disc instead of a quarter.
    EXPECT_NEAR(inner / static_cast<float>(draws), 0.25f, 0.03f);
    EXPECT_NEAR(right / static_cast<float>(draws), 0.5f, 0.03f);
}

} // namespace
} // namespace umbra
