#pragma once
// Gold amounts as short labels with unit suffixes (1.50K, 12.3M, 1.00aa), and lenient number reading.
#include "game/frame/GameToolNumber.h"

#include <cstdint>
#include <map>
#include <string>

namespace GameTool {

/// Unit suffix by power of 1000: 1 "K", 2 "M", 3 "B", 4 "T", then "aa" (5) to "cd" (60).
extern const std::map<int32_t, std::string> dicUnitAbbreviate;

/// Divides value by 1000 while it is at least 1000, adding 1 to count each time; count keeps what it held.
double UnitConversion(double value, int& count);

/// The label of an amount: below 1000 a whole number, above it three significant figures and a unit.
std::string GoldToString(double gold);

} // namespace GameTool
