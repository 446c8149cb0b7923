#pragma once
// Lenient number reading of the game's tool namespace. It sits with the store because the store's
// number reader needs it, and the tables read their amounts the same way.
#include <string_view>

namespace GameTool {

/// Reads a decimal number the same way on every machine whatever its locale; 0 when it is no number.
double ToDouble(std::string_view str);

} // namespace GameTool
