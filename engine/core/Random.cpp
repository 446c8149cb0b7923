#include "engine/core/Random.h"

namespace umbra {

// The standard spells out seed_seq's mixing and the generator's seeding from it, unlike its
// distributions, so every library starts the same stream from the same keys.
void RandomStream::Reset(std::initializer_list<uint32_t> keys) {
    std::seed_seq sequence(keys);
    generator_.seed(sequence);
}

// A whole number in [0, count), count > 0, by multiplying and rejecting the few values that would bias
// it (Lemire, 2019). The standard's distributions are each library's own: a phone's libc++ deals other
// numbers than a desktop's libstdc++ from the same generator. This is the draw libstdc++ makes from a
// 32-bit generator, so desktop runs keep their sequences and every platform deals the same.
uint32_t RandomStream::Below(uint32_t count) {
    uint64_t product = uint64_t{generator_()} * count;
    auto low = static_cast<uint32_t>(product);
    if (low < count) {
        const uint32_t threshold = (0u - count) % count;
        while (low < threshold) {
            product = uint64_t{generator_()} * count;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

int RandomStream::Range(int min, int max) {
    if (max <= min) return min;
    // Unsigned, so that a span wider than int's range does not overflow.
    return static_cast<int>(static_cast<uint32_t>(min) +
                            Below(static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
}

float RandomStream::Range(float min, float max) {
    if (max <= min) return min;
    // Drawing from 2^24 + 1 evenly spaced points makes both ends reachable, as the range promises.
    constexpr uint32_t steps = 1u << 24;
    const uint32_t k = Below(steps + 1);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

RandomStream& Random::Shared() {
    static RandomStream shared;
    return shared;
}

Vector2 Random::InsideUnitCircle() {
    // Rejection keeps the density even without a square root or trigonometry; three draws in four land.
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1) return p;
    }
}

} // namespace umbra
