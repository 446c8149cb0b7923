#include "game/player/GameToolGold.h"

#include <array>
#include <charconv>
#include <cmath>

namespace GameTool {
namespace {

std::map<int32_t, std::string> MakeUnitAbbreviations() {
    std::map<int32_t, std::string> units = {{1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}};
    for (int n = 5; n <= 60; ++n) {
        const int k = n - 5;
        units[n] = std::string{static_cast<char>('a' + k / 26), static_cast<char>('a' + k % 26)};
    }
    return units;
}

// Rounds the magnitude's exact decimal digits half away from zero at `decimals`, as labels are
// expected to (2.5 shows as 3), which a plain fixed conversion's round-half-even on exact ties would not
// give.
std::string FormatFixed(double value, int decimals) {
    // Beyond the rounding digit, 25 more digits tell an exact tie from a near one for every double.
    const int digits = decimals + 25;
    const double magnitude = std::fabs(value);
    // The largest double has 309 integer digits.
    std::array<char, 309 + 1 + 32 + 1> buffer{};
    // to_chars, unlike printf, writes the decimal point whatever the C locale says.
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::fixed, digits);
    std::string text(buffer.data(), written.ptr);

    const size_t point = text.find('.');
    const bool roundUp = text[point + 1 + static_cast<size_t>(decimals)] >= '5';
    text.resize(decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
    for (size_t i = text.size(); roundUp && i-- > 0;) {
        if (text[i] == '.') continue;
        if (text[i] != '9') {
            ++text[i];
            break;
        }
        text[i] = '0';
        if (i == 0) text.insert(text.begin(), '1');
    }
    const bool zero = text.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + text;
}

std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

constexpr int kLastUnit = 60;

} // namespace

const std::map<int32_t, std::string> dicUnitAbbreviate = MakeUnitAbbreviations();

double UnitConversion(double value, int& count) {
    // An infinite amount would never drop below 1000.
    while (value >= 1000 && std::isfinite(value)) {
        value /= 1000;
        ++count;
    }
    return value;
}

std::string GoldToString(double gold) {
    if (!std::isfinite(gold)) return NonFiniteText(gold);
    int count = 0;
    const double v = UnitConversion(gold, count);
    if (count == 0) return FormatFixed(gold, 0);
    // Amounts past the last unit keep it and show the whole number of that unit.
    if (count > kLastUnit)
        return FormatFixed(gold / std::pow(1000.0, kLastUnit), 0) + dicUnitAbbreviate.at(kLastUnit);
    const double whole = std::floor(v);
    std::string number;
    if (whole >= 100)
        number = std::to_string(static_cast<int>(whole));
    else if (whole >= 10)
        number = FormatFixed(v, 1);
    else
        number = FormatFixed(v, 2);
    return number + dicUnitAbbreviate.at(count);
}

} // namespace GameTool
