// Gold labels and number reading.
#include "game/player/GameToolGold.h"
#include "tests/support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LabelCase {
    double gold;
    const char* text;
};

TEST(GameToolGoldTest, GoldLabels) {
    // The number of decimals is chosen before rounding: 9999 is 9.999 thousands, keeps two and
    // becomes 10.00K, while 99999 keeps one and becomes 100.0K. From 100 units up the fraction is
    // cut, so 999999 stays 999K. Below 1000 halves round away from zero, and negative amounts
    // never get a unit. Past the last unit the number itself grows: 1e183 is 1000cd.
    const LabelCase cases[] = {
        {0, "0"},          {999, "999"},        {999.6, "1000"},    {0.5, "1"},
        {2.5, "3"},        {-0.4, "0"},         {1000, "1.00K"},    {1500, "1.50K"},
        {1125, "1.13K"},   {12345, "12.3K"},    {123456, "123K"},   {999999, "999K"},
        {9999, "10.00K"},  {99999, "100.0K"},   {1000000, "1.00M"}, {2.5e9, "2.50B"},
        {7e12, "7.00T"},   {1e15, "1.00aa"},    {-1500, "-1500"},   {-1e20, "-100000000000000000000"},
        {1e183, "1000cd"}, {1.5e180, "1.50cd"}, {1e18, "1.00ab"},
    };
    for (const LabelCase& c : cases)
        EXPECT_EQ(GameTool::GoldToString(c.gold), c.text) << c.gold;
}

TEST(GameToolGoldTest, NonFiniteAmountsEndWithoutAUnit) {
    EXPECT_EQ(GameTool::GoldToString(INFINITY), "Infinity");
    EXPECT_EQ(GameTool::GoldToString(-INFINITY), "-Infinity");
    EXPECT_EQ(GameTool::GoldToString(NAN), "NaN");
}

// Four single letters come first, then pairs in alphabetical order: aa to az take 5 to 30, ba to
// bz 31 to 56, and ca to cd 57 to 60.
TEST(GameToolGoldTest, UnitTable) {
    const auto& units = GameTool::dicUnitAbbreviate;
    ASSERT_EQ(units.size(), 60u);
    EXPECT_EQ(units.begin()->first, 1);
    const std::pair<int, const char*> samples[] = {{1, "K"},   {2, "M"},   {3, "B"},   {4, "T"},
                                                   {5, "aa"},  {6, "ab"},  {30, "az"}, {31, "ba"},
                                                   {56, "bz"}, {57, "ca"}, {60, "cd"}};
    for (const auto& [n, text] : samples)
        EXPECT_EQ(units.at(n), text) << n;
}

// Each division by 1000 adds one to the count passed in: 1234567 is divided twice, so 2 becomes 4.
// Infinity never falls below 1000 by dividing, so it must return with the count untouched.
TEST(GameToolGoldTest, UnitConversionCountsOnFromTheGivenCount) {
    int count = 2;
    EXPECT_EQ(GameTool::UnitConversion(1234567, count), 1.234567);
    EXPECT_EQ(count, 4);
    count = 0;
    EXPECT_EQ(GameTool::UnitConversion(999, count), 999);
    EXPECT_EQ(count, 0);
    GameTool::UnitConversion(INFINITY, count);
    EXPECT_EQ(count, 0);
}

// Text that is not a number as a whole reads as 0: "12,5" does not give 12. Spaces around a number
// are accepted.
TEST(GameToolGoldTest, ToDouble) {
    EXPECT_EQ(GameTool::ToDouble("12.5"), 12.5);
    EXPECT_EQ(GameTool::ToDouble(" -3e2 "), -300);
    EXPECT_EQ(GameTool::ToDouble("abc"), 0);
    EXPECT_EQ(GameTool::ToDouble(""), 0);
    EXPECT_EQ(GameTool::ToDouble("12,5"), 0);
}

// The same text reads the same under a locale whose decimal separator is a comma.
TEST(GameToolGoldTest, ToDoubleAndGoldTextIgnoreACommaLocale) {
    // Declared outside the block so that the results are compared after the scoped locale has
    // ended.
    double value = 0;
    std::string label;
    {
        umbra::test::ScopedCommaLocale comma;
        if (!comma.Active())
            GTEST_SKIP() << "no locale with a decimal comma here, and none could be compiled";
        value = GameTool::ToDouble("12.5");
        label = GameTool::GoldToString(1500);
    }
    EXPECT_EQ(value, 12.5);
    EXPECT_EQ(label, "1.50K");
}

} // namespace
