#pragma once
// Seedable random numbers: integer ranges exclude the maximum, float ranges include both ends.
#include "engine/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <random>

namespace umbra {

/// A sequence of random numbers of its own, for an owner whose draws must not depend on the order in
/// which others draw theirs. The same keys deal the same numbers on every platform.
class RandomStream {
public:
    RandomStream() = default;
    explicit RandomStream(std::initializer_list<uint32_t> keys) { Reset(keys); }

    void Reset(uint32_t seed) { generator_.seed(seed); }
    /// Each list of keys (a run's seed and a place in the run, say) starts a stream of its own.
    void Reset(std::initializer_list<uint32_t> keys);
    /// A whole number in [min, max); min when the range is empty.
    int Range(int min, int max);
    /// A number in [min, max].
    float Range(float min, float max);

private:
    uint32_t Below(uint32_t count);

    std::mt19937 generator_{5489u};
};

/// The run's shared stream.
class Random {
public:
    /// Restarts the sequence from a seed, so runs are repeatable.
    static void InitState(uint32_t seed) { Shared().Reset(seed); }
    /// Restarts the sequence from several keys; see RandomStream::Reset.
    static void InitState(std::initializer_list<uint32_t> keys) { Shared().Reset(keys); }
    static int Range(int min, int max) { return Shared().Range(min, max); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    /// A number in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    /// A point of the unit disc (x, y), every area of it equally likely.
    static Vector2 InsideUnitCircle();

private:
    static RandomStream& Shared();
};

} // namespace umbra
