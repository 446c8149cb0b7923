#pragma once
// Decimal text for doubles that never depends on the C locale: what one device writes, any locale reads
// back the same. Used for stored numbers and for numbers in authored text files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace umbra {

/// Writes the value in general form rounded to `significantDigits` (1 to 17) significant digits, with
/// trailing zeros dropped: fixed notation while the decimal exponent lies in [-4, significantDigits),
/// exponent notation otherwise ("1234.5", "-0.5", "0", "1E+20", "1E-05", "1.5E+300"). Non-finite
/// values are written "NaN", "Infinity" and "-Infinity".
std::string FormatGeneral(double value, int significantDigits = 15);

/// Reads a decimal number: optional sign, digits with an optional decimal point (at least one digit),
/// optional exponent ('e' or 'E', optional sign, digits); surrounding whitespace is allowed. The words
/// "NaN", "Infinity", "-Infinity" written by FormatGeneral are accepted too. Anything else, and
/// magnitudes beyond the range of a double, give nothing.
std::optional<double> ParseDecimal(std::string_view text);

/// Reads a whole 32-bit integer: an optional minus sign and digits, the text and nothing else (no
/// whitespace); anything else, and values outside the 32-bit range, give nothing.
std::optional<int32_t> ParseInt32(std::string_view text);

} // namespace umbra
