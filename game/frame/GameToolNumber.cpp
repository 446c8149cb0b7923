/*
 * Number conversions that give a defined result for bad input too.
 */
#include "game/frame/GameToolNumber.h"

#include "engine/core/DecimalText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GameTool {

double ToDouble(std::string_view str) {
    return umbra::ParseDecimal(str).value_or(0.0);
}

int32_t TruncateToInt(double value) {
    // Clamping would let NaN through, as its comparisons are all false.
    if (std::isnan(value)) return 0;
    constexpr double Low = std::numeric_limits<int32_t>::min();
    constexpr double High = std::numeric_limits<int32_t>::max();
    // Clamping comes before the cast to keep it in range: 3e9 gives 2147483647, and -2.7 gives -2.
    return static_cast<int32_t>(std::trunc(std::clamp(value, Low, High)));
}

} // namespace GameTool
