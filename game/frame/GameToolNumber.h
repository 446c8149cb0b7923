#pragma once
// Lenient number reading of the game's tool namespace. It sits with the store because the store's
// number reader needs it, and the tables read their amounts the same way.
#include <cstdint>
#include <string_view>

namespace GameTool {

/// Reads a decimal number the same way on every machine whatever its locale; 0 when it is no number.
double ToDouble(std::string_view str);

/// Toward zero, like an integer cast, but a value too large for an int saturates and NaN gives 0
/// instead of being undefined.
int32_t TruncateToInt(double value);

} // namespace GameTool
