/*
 * Checks both directions between a double and its decimal text. FormatGeneral turns a value into
 * text, ParseDecimal turns text into an optional double that is empty when the text is refused,
 * and two tests chain them to show that a written value reads back unchanged. The tables drive
 * parameterised suites whose case names come from the texts through TextAsCaseName, so within one
 * instantiation no two texts may map to the same name.
 */
#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace umbra {
namespace {

// Case names must be letters, digits and underscores; spelling out the signs and separators keeps the
// text of each case readable in the test list.
std::string TextAsCaseName(std::string_view text) {
    // Each sign or separator needs a word of its own because names must be unique in a suite: with
    // underscores alone, "+-1" and "--1" would both become "__1". Here they become "PlusMinus1"
    // and "MinusMinus1".
    static constexpr std::pair<char, const char*> kSpelled[] = {
        {'+', "Plus"},  {'-', "Minus"}, {'.', "Point"},   {',', "Comma"},
        {' ', "Space"}, {'\t', "Tab"},  {'\n', "Newline"}};
    // GoogleTest refuses an empty case name, so the empty text needs a word too.
    if (text.empty()) return "Empty";
    std::string name;
    for (char c : text) {
        const auto* spelled = std::find_if(std::begin(kSpelled), std::end(kSpelled),
                                           [c](const auto& entry) { return entry.first == c; });
        // A character without a word stays if it is a letter or digit and otherwise becomes an
        // underscore. The cast matters because isalnum is undefined for a negative char.
        if (spelled != std::end(kSpelled))
            name += spelled->second;
        else
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// The text points at a string literal, so a case can be copied freely and stays valid for the
// whole run.
struct FormatCase {
    double value;
    const char* text;
};

class FormatGeneralTest : public ::testing::TestWithParam<FormatCase> {};

// Runs for the cases of both instantiations below and leaves the digit count at its default.
TEST_P(FormatGeneralTest, WritesTheGeneralFormWithFifteenDigits) {
    EXPECT_EQ(FormatGeneral(GetParam().value), GetParam().text);
}

// The boundaries between plain and exponent form are covered on both sides: 123456789012345 fills
// fifteen digits and stays plain while 1e15 needs sixteen, and 0.0001 stays plain while 1e-5 does
// not. The sum 0.1 + 0.2 is stored as about 0.30000000000000004, which fifteen digits round to
// "0.3". Exponents have at least two digits, and negative zero keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGeneralTest,
    ::testing::Values(FormatCase{1234.5, "1234.5"}, FormatCase{1e20, "1E+20"}, FormatCase{1e-5, "1E-05"},
                      FormatCase{-0.5, "-0.5"}, FormatCase{0.0, "0"}, FormatCase{-0.0, "-0"},
                      FormatCase{0.0001, "0.0001"}, FormatCase{1.5e-7, "1.5E-07"},
                      FormatCase{0.1 + 0.2, "0.3"}, FormatCase{1.0 / 3.0, "0.333333333333333"},
                      FormatCase{123456789012345.0, "123456789012345"}, FormatCase{1e15, "1E+15"},
                      FormatCase{123456789012345678.0, "1.23456789012346E+17"},
                      FormatCase{-2.5e-300, "-2.5E-300"}, FormatCase{1e100, "1E+100"},
                      FormatCase{50000.0, "50000"}, FormatCase{12.0, "12"},
                      FormatCase{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                      FormatCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      FormatCase{-std::numeric_limits<double>::infinity(), "-Infinity"},
                      FormatCase{std::nan(""), "NaN"}),
    [](const auto& param) { return TextAsCaseName(param.param.text); });

// Rounding to fifteen digits can carry into a new leading digit; the texts repeat cases above, so these
// are a suite of their own.
INSTANTIATE_TEST_SUITE_P(RoundingCarry, FormatGeneralTest,
                         ::testing::Values(FormatCase{999999999999999.9, "1E+15"},
                                           FormatCase{9.9999999999999999e-5, "0.0001"}),
                         [](const auto& param) { return TextAsCaseName(param.param.text); });

// The digit count also moves the switch to exponent form: 1234567 has seven digits, so with six it
// becomes 1.23457E+06, while 1234.5678 only loses decimals. Seventeen digits are enough to tell
// any two doubles apart, so the stored error of 0.1 shows.
TEST(FormatGeneral, HonoursOtherDigitCounts) {
    EXPECT_EQ(FormatGeneral(1234.5678, 6), "1234.57");
    EXPECT_EQ(FormatGeneral(1234567.0, 6), "1.23457E+06");
    EXPECT_EQ(FormatGeneral(0.1, 17), "0.10000000000000001");
}

// DBL_MAX is about 1.7976931348623157E+308 and its lower neighbour ends in 55 instead of 57. Both
// round to 1.79769313486232E+308, which is out of range, so their texts need more than fifteen
// digits to read back as two different values.
TEST(FormatGeneral, KeepsTheLargestDoublesReadable) {
    // Fifteen digits round DBL_MAX above the range of a double; the text must still read back.
    for (double value : {DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0)}) {
        const std::optional<double> back = ParseDecimal(FormatGeneral(value));
        // The check must be an ASSERT: going on would dereference an empty optional.
        ASSERT_TRUE(back.has_value()) << FormatGeneral(value);
        EXPECT_EQ(*back, value);
    }
}

// A decimal of up to fifteen significant digits survives the trip through a double, so exact
// equality is the right comparison here; 123456789.123456 and 3.14159265358979 use all fifteen.
TEST(FormatGeneral, ReadsBackEveryFifteenDigitValueExactly) {
    for (double value : {1234.5, 0.1, 1e-5, 1e20, 123456789.123456, -98765.4321, 3.14159265358979}) {
        const std::optional<double> back = ParseDecimal(FormatGeneral(value));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, value) << FormatGeneral(value);
    }
}

// An empty value means the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<double> value;
};

class ParseDecimalTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalTest, AcceptsExactlyTheDecimalGrammar) {
    const std::optional<double> parsed = ParseDecimal(GetParam().text);
    // Presence is compared first and stops the test on a mismatch, so below it parsed and the
    // expected value are either both there or both absent.
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value()) << '"' << GetParam().text << '"';
    if (parsed) {
        EXPECT_EQ(*parsed, *GetParam().value) << '"' << GetParam().text << '"';
    }
}

// The grammar takes a leading plus, either case of the exponent letter, a missing digit group on
// one side of the point and white space around the number. The whole text must match: "12abc" and
// "1,5" are refused rather than read up to the bad character. Infinity is accepted only when
// spelled out, so the overflowing "1e999" is refused instead of becoming infinite.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDecimalTest,
                         ::testing::Values(ParseCase{"1234.5", 1234.5}, ParseCase{"-0.5", -0.5},
                                           ParseCase{"+7", 7.0}, ParseCase{"1E+20", 1e20},
                                           ParseCase{"1e-05", 1e-5}, ParseCase{"2.5E3", 2500.0},
                                           ParseCase{".5", 0.5}, ParseCase{"5.", 5.0},
                                           ParseCase{" \t42\n", 42.0}, ParseCase{"0", 0.0},
                                           ParseCase{"Infinity", HUGE_VAL}, ParseCase{"-Infinity", -HUGE_VAL},
                                           ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                                           ParseCase{"abc", std::nullopt}, ParseCase{"1,5", std::nullopt},
                                           ParseCase{"1.2.3", std::nullopt}, ParseCase{"1e", std::nullopt},
                                           ParseCase{"e5", std::nullopt}, ParseCase{".", std::nullopt},
                                           ParseCase{"+-1", std::nullopt}, ParseCase{"--1", std::nullopt},
                                           ParseCase{"0x10", std::nullopt}, ParseCase{"inf", std::nullopt},
                                           ParseCase{"nan", std::nullopt}, ParseCase{"12abc", std::nullopt},
                                           ParseCase{"1 2", std::nullopt}, ParseCase{"1e999", std::nullopt}),
                         [](const auto& param) { return TextAsCaseName(param.param.text); });

// NaN is unequal to itself, so it cannot go through the EXPECT_EQ of the table and needs isnan.
TEST(ParseDecimal, ReadsNaN) {
    const std::optional<double> parsed = ParseDecimal("NaN");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(std::isnan(*parsed));
}

} // namespace
} // namespace umbra
