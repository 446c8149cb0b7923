#include "engine/core/Random.h"

#include <random>

namespace umbra {
namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(5489u);
    return generator;
}
} // namespace

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Drawing from 2^24 + 1 evenly spaced points makes both ends reachable, as the range promises.
    constexpr uint32_t steps = 1u << 24;
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(Generator());
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

Vector2 Random::InsideUnitCircle() {
    // Rejection keeps the density even without a square root or trigonometry; three draws in four land.
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1) return p;
    }
}

} // namespace umbra
