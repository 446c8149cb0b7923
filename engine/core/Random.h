#pragma once
// Seedable random numbers: integer ranges exclude the maximum, float ranges include both ends.
#include "engine/core/Math.h"

#include <cstdint>

namespace umbra {

class Random {
public:
    /// Restarts the sequence from a seed, so runs are repeatable.
    static void InitState(uint32_t seed);
    /// A whole number in [min, max); min when the range is empty.
    static int Range(int min, int max);
    /// A number in [min, max].
    static float Range(float min, float max);
    /// A number in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    /// A point of the unit disc (x, y), every area of it equally likely.
    static Vector2 InsideUnitCircle();
};

} // namespace umbra
