/*
 * Turns doubles into decimal text and back through std::to_chars and std::from_chars, which take
 * no notice of the C locale. Writing splits the rounded value into sign, digits and exponent, then
 * lays these out in fixed or exponent notation. Reading trims whitespace, tries the words for
 * non-finite values, checks the text against the grammar and only then converts it. The two
 * directions meet in the formatter, which parses its own result back for the very largest values.
 */
#include "engine/core/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace umbra {
namespace {

constexpr int kMaxDigits = 17; // enough for every double to read back exactly
constexpr int kLowestFixedExponent = -4;
constexpr std::string_view kWhitespace = " \t\n\v\f\r";

/// The significant digits (no trailing zeros) and the decimal exponent of the first one.
struct Decomposed {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Needs a finite value and at least one significant digit; FormatGeneral sees to both. All
// rounding happens in to_chars. For 1234.5 at 15 digits it writes "1.23450000000000e+03", which
// becomes digits "12345" and exponent 3.
Decomposed Decompose(double value, int significantDigits) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      significantDigits - 1);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    Decomposed parts;
    if (text.front() == '-') {
        parts.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string_view exponent = text.substr(e + 1);
    // With the plus left in place from_chars would fail and leave the exponent at 0.
    if (exponent.front() == '+') exponent.remove_prefix(1);
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), parts.exponent);
    for (char c : text.substr(0, e))
        if (c != '.') parts.digits += c;
    // One digit always stays, so zero keeps its "0".
    while (parts.digits.size() > 1 && parts.digits.back() == '0')
        parts.digits.pop_back();
    if (parts.digits == "0") parts.exponent = 0;
    return parts;
}

// Leaves out the sign, which FormatRounded adds. The exponent gets at least two digits: "1" with
// -5 gives "1E-05", "15" with 300 gives "1.5E+300".
std::string ExponentForm(const Decomposed& parts) {
    std::string text = parts.digits.substr(0, 1);
    if (parts.digits.size() > 1) text += '.' + parts.digits.substr(1);
    text += parts.exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(parts.exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
    return text;
}

// Digits "25" with exponent -3 give "0.0025", "12" with 3 is padded to "1200", and "12345" with 3
// is split after four digits into "1234.5".
std::string FixedForm(const Decomposed& parts) {
    if (parts.exponent < 0)
        return "0." + std::string(static_cast<size_t>(-parts.exponent - 1), '0') + parts.digits;
    const size_t integerDigits = static_cast<size_t>(parts.exponent) + 1;
    if (parts.digits.size() <= integerDigits)
        return parts.digits + std::string(integerDigits - parts.digits.size(), '0');
    return parts.digits.substr(0, integerDigits) + '.' + parts.digits.substr(integerDigits);
}

std::string FormatRounded(double value, int significantDigits) {
    const Decomposed parts = Decompose(value, significantDigits);
    // The exponent is the one after rounding: 999.9 at 3 digits becomes 1.00e+03, whose exponent 3
    // is no longer below 3, so the text is "1E+03".
    const bool fixed = parts.exponent >= kLowestFixedExponent && parts.exponent < significantDigits;
    // Negative zero keeps its sign and is written "-0".
    return (parts.negative ? "-" : "") + (fixed ? FixedForm(parts) : ExponentForm(parts));
}

/// Length of the longest prefix that follows the decimal grammar, or 0 when there is none.
size_t DecimalLength(std::string_view text) {
    size_t i = 0;
    auto digitsFrom = [&](size_t at) {
        size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end - at;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t mantissaDigits = digitsFrom(i);
    i += mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = digitsFrom(i + 1);
        mantissaDigits += fraction;
        i += 1 + fraction;
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
    if (mantissaDigits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t at = i + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const size_t exponentDigits = digitsFrom(at);
        // An exponent mark without digits rejects the whole text, so "1e" gives 0 and not the
        // length of "1".
        if (exponentDigits == 0) return 0;
        i = at + exponentDigits;
    }
    return i;
}

std::optional<double> ParseSpecial(std::string_view text) {
    if (text == "NaN") return std::nan("");
    if (text == "Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    return std::nullopt;
}

} // namespace

std::string FormatGeneral(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    significantDigits = std::clamp(significantDigits, 1, kMaxDigits);
    std::string text = FormatRounded(value, significantDigits);
    // Rounding the very largest doubles up leaves the range of a double ("1.79769313486232E+308" is
    // above the maximum); those keep all their digits so that they still read back.
    if (std::abs(value) > 1e308 && !ParseDecimal(text)) text = FormatRounded(value, kMaxDigits);
    return text;
}

std::optional<double> ParseDecimal(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
    if (auto special = ParseSpecial(text)) return special;
    // from_chars alone would also take spellings such as "inf" and "nan"; this check keeps them
    // out.
    if (DecimalLength(text) != text.size()) return std::nullopt;
    // from_chars takes no leading plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for a double, such as "1e400", is reported through ec and gives nothing.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    int32_t value = 0;
    // from_chars skips no whitespace and takes no plus sign, and empty text is an error. Comparing
    // end with the end of the text turns away "12a", which would otherwise read as 12.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace umbra
