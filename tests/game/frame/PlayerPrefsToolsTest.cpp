/*
 * Pins how typed preference values are written to and read from the raw store, chiefly where the
 * stored kind or text does not match the read. The read suites put a raw value, or nothing, under
 * a key and compare the typed read with what is expected; the write suite goes the other way and
 * looks at the raw text. An absent key gives the caller's default, while a present value of the
 * wrong kind or form follows rules that differ by type. Doubles are stored as text with a decimal
 * point, also under a comma locale.
 */
#include "game/frame/PlayerPrefsTools.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsKey.h"

#include "tests/support/GameFixture.h"
#include "tests/support/ScopedCommaLocale.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using umbra::Prefs;

// Each test starts on an empty in-memory store of its own run.
using PlayerPrefsToolsTest = umbra::test::GameFixture;

/// What a key holds before a read: absent, or a raw value of one kind as any owner may have left it.
struct Stored {
    const char* name;
    // Run inside the test body rather than when the case is built, so that the write lands in the
    // store the fixture has prepared for that test.
    std::function<void(const char* key)> put;
};

const Stored kAbsent{"Absent", [](const char*) {}};
Stored Int(int value) {
    return {"Int", [value](const char* key) { Prefs::SetInt(key, value); }};
}
// Keeps the pointer, not a copy, so the text must outlive the test run; string literals do.
Stored Text(const char* text) {
    return {"Text", [text](const char* key) { Prefs::SetString(key, text); }};
}
Stored Float(float value) {
    return {"Float", [value](const char* key) { Prefs::SetFloat(key, value); }};
}

/// One read of a typed value: what the key holds, the caller's default, what the read must give.
template <class T> struct ReadCase {
    const char* name;
    Stored stored;
    // Differs from the expected result wherever the key is present, so a read that wrongly fell
    // back to it would fail.
    T defValue;
    T expected;
};
using BoolReadCase = ReadCase<bool>;
using DoubleReadCase = ReadCase<double>;

class BoolRead : public PlayerPrefsToolsTest, public ::testing::WithParamInterface<BoolReadCase> {};

TEST_P(BoolRead, IsTrueExactlyWhenThePresentIntegerIsOne) {
    GetParam().stored.put("NewUserGuide");
    EXPECT_EQ(PlayerPrefsTools::GetData("NewUserGuide", GetParam().defValue), GetParam().expected);
}

// Each case name becomes part of the test's name, so it must be unique in its suite and hold only
// letters, digits and underscores. In the naming function the outer param is gtest's wrapper and
// the inner one is the case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoolRead,
    ::testing::Values(BoolReadCase{"AbsentGivesTrueDefault", kAbsent, true, true},
                      BoolReadCase{"AbsentGivesFalseDefault", kAbsent, false, false},
                      BoolReadCase{"OneIsTrue", Int(1), false, true},
                      BoolReadCase{"ZeroIsFalse", Int(0), true, false},
                      BoolReadCase{"TwoIsFalse", Int(2), true, false},
                      BoolReadCase{"MinusOneIsFalse", Int(-1), true, false},
                      // Present with another kind: the content is wrong, so no default either.
                      BoolReadCase{"TextOneIsFalse", Text("1"), true, false},
                      BoolReadCase{"FloatOneIsFalse", Float(1.0f), true, false}),
    [](const auto& param) { return std::string(param.param.name); });

class DoubleRead : public PlayerPrefsToolsTest, public ::testing::WithParamInterface<DoubleReadCase> {};

// Equality is exact. The text must be a number from start to end: '12gold' gives 0 and not 12,
// '1,5' gives 0 and not 1, and a stored integer 7 is not converted either.
TEST_P(DoubleRead, ParsesThePresentTextOrGivesZero) {
    GetParam().stored.put("Item_Gold");
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Gold", GetParam().defValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleRead,
                         ::testing::Values(DoubleReadCase{"AbsentGivesDefault", kAbsent, 5.0, 5.0},
                                           DoubleReadCase{"Plain", Text("1234.5"), 5.0, 1234.5},
                                           DoubleReadCase{"Exponent", Text("1E+20"), 5.0, 1e20},
                                           DoubleReadCase{"SignedSmallExponent", Text("-2.5e-3"), 5.0,
                                                          -0.0025},
                                           DoubleReadCase{"LeadingPlus", Text("+42"), 5.0, 42.0},
                                           DoubleReadCase{"NotANumberGivesZero", Text("abc"), 5.0, 0.0},
                                           DoubleReadCase{"EmptyGivesZero", Text(""), 5.0, 0.0},
                                           DoubleReadCase{"CommaDecimalGivesZero", Text("1,5"), 5.0, 0.0},
                                           DoubleReadCase{"TrailingJunkGivesZero", Text("12gold"), 5.0, 0.0},
                                           DoubleReadCase{"StoredAsIntegerGivesZero", Int(7), 5.0, 0.0}),
                         [](const auto& param) { return std::string(param.param.name); });

struct GameKeyOfWrongKindCase {
    const char* name;
    const char* key;
    Stored stored;
    // A callable, because the defaults are of different types: int, string and bool.
    std::function<bool()> readGivesDefault;
    const char* kinds;
};

class GameKeyOfWrongKind : public PlayerPrefsToolsTest,
                           public ::testing::WithParamInterface<GameKeyOfWrongKindCase> {};

TEST_P(GameKeyOfWrongKind, ReadsTheDefaultWithAWarningNamingKeyAndKinds) {
    GetParam().stored.put(GetParam().key);
    // Opened after the raw put so that it holds the read's lines alone; the read must log exactly
    // one.
    const umbra::log::Capture capture;
    EXPECT_TRUE(GetParam().readGivesDefault());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, umbra::log::Level::Warning);
    EXPECT_TRUE(capture.Contains(std::string("key ") + GetParam().key + " holds kind " + GetParam().kinds))
        << capture.Lines()[0].text;
}

// A converted value would show against the default: text '3' against 1, text '0' against -1. The
// sound case checks for false against a default of true, the rule the bool cases pin, and its kind
// is int because bools are stored as integers.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameKeyOfWrongKind,
    ::testing::Values(
        GameKeyOfWrongKindCase{"LevelAsText", PlayerPrefsKey::CurrLevel, Text("3"),
                               [] { return PlayerPrefsTools::GetData(PlayerPrefsKey::CurrLevel, 1) == 1; },
                               "string but is read as kind int"},
        GameKeyOfWrongKindCase{
            "LanguageAsText", PlayerPrefsKey::NowLanguage, Text("0"),
            [] { return PlayerPrefsTools::GetData(PlayerPrefsKey::NowLanguage, -1) == -1; },
            "string but is read as kind int"},
        GameKeyOfWrongKindCase{
            "MissionsAsInt", PlayerPrefsKey::CurrTaskIDArray, Int(5),
            [] { return PlayerPrefsTools::GetData(PlayerPrefsKey::CurrTaskIDArray, "").empty(); },
            "int but is read as kind string"},
        GameKeyOfWrongKindCase{"SoundAsFloat", PlayerPrefsKey::SoundKey, Float(1.0f),
                               [] { return !PlayerPrefsTools::GetData(PlayerPrefsKey::SoundKey, true); },
                               "float but is read as kind int"}),
    [](const auto& param) { return std::string(param.param.name); });

struct DoubleWriteCase {
    const char* name;
    double value;
    const char* storedText;
    double readBack;
};

class DoubleWrite : public PlayerPrefsToolsTest, public ::testing::WithParamInterface<DoubleWriteCase> {};

// The raw text is compared as well as the number, since a round trip alone would not show the
// format. No case writes -1, so the read's default cannot pass for a stored value.
TEST_P(DoubleWrite, StoresTheGeneralTextAndReadsBackRoundedToFifteenDigits) {
    PlayerPrefsTools::SetData("Item_Gold", GetParam().value);
    EXPECT_EQ(Prefs::GetString("Item_Gold"), GetParam().storedText);
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Gold", -1.0), GetParam().readBack);
}

// Fifteen significant digits are kept. 0.1 + 0.2 is 0.30000000000000004 as a double and so becomes
// '0.3', which reads back as a different double; 123456789012345678 is rounded to 123456789012346
// and takes an exponent. 9876543210.25 has twelve digits and stays plain, while 1e-5 is written
// with a two-digit exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleWrite,
    ::testing::Values(DoubleWriteCase{"Exact", 1234.5, "1234.5", 1234.5},
                      DoubleWriteCase{"Large", 1e20, "1E+20", 1e20},
                      DoubleWriteCase{"Small", 1e-5, "1E-05", 1e-5},
                      DoubleWriteCase{"Negative", -0.5, "-0.5", -0.5}, DoubleWriteCase{"Zero", 0.0, "0", 0.0},
                      DoubleWriteCase{"SeventeenDigits", 0.1 + 0.2, "0.3", 0.3},
                      DoubleWriteCase{"EighteenDigitInteger", 123456789012345678.0, "1.23456789012346E+17",
                                      1.23456789012346e17},
                      DoubleWriteCase{"LargeGold", 9876543210.25, "9876543210.25", 9876543210.25}),
    [](const auto& param) { return std::string(param.param.name); });

// The first three reads run on the empty store; the later ones repeat them with the same defaults,
// so the changed results come from the writes.
TEST_F(PlayerPrefsToolsTest, PlainKindsReadBackOrGiveTheDefaultWhenAbsent) {
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::CurrLevel, 1), 1);
    EXPECT_EQ(PlayerPrefsTools::GetData("volume", 0.75f), 0.75f);
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::CurrTaskIDArray, std::string("none")), "none");
    PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, 7);
    PlayerPrefsTools::SetData("volume", 0.1f);
    PlayerPrefsTools::SetData(PlayerPrefsKey::CurrTaskIDArray, std::string("3,0;7,2;"));
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::CurrLevel, 1), 7);
    EXPECT_EQ(PlayerPrefsTools::GetData("volume", 0.75f), 0.1f);
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::CurrTaskIDArray, std::string("none")), "3,0;7,2;");
}

TEST_F(PlayerPrefsToolsTest, BoolsAreStoredAsOneAndZero) {
    PlayerPrefsTools::SetData(PlayerPrefsKey::SoundKey, true);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::SoundKey), 1);
    PlayerPrefsTools::SetData(PlayerPrefsKey::SoundKey, false);
    EXPECT_EQ(Prefs::GetInt(PlayerPrefsKey::SoundKey), 0);
    EXPECT_FALSE(PlayerPrefsTools::GetData(PlayerPrefsKey::SoundKey, true));
}

// C++ converts a const char pointer to bool in preference to std::string, so a literal would be
// stored as 1 if no overload took the pointer. A literal default must likewise pick the string
// read.
TEST_F(PlayerPrefsToolsTest, StringLiteralsAreStoredAsStringsNotBools) {
    PlayerPrefsTools::SetData(PlayerPrefsKey::CurrTaskIDArray, "3,0;");
    EXPECT_EQ(Prefs::GetString(PlayerPrefsKey::CurrTaskIDArray), "3,0;");
    EXPECT_EQ(PlayerPrefsTools::GetData("absent", ""), "");
    EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::CurrTaskIDArray, ""), "3,0;");
}

// The macro pairs a constant's identifier, as text, with its value. Saved data is found by that
// value, so changing one would leave earlier saves unread. Keys are listed here by hand; one left
// out is not checked.
TEST(PlayerPrefsKeyTest, EveryKeyIsItsOwnName) {
#define UMBRA_KEY_CASE(name) std::pair<std::string, std::string>(#name, PlayerPrefsKey::name)
    for (const auto& [name, value] :
         {UMBRA_KEY_CASE(SoundKey), UMBRA_KEY_CASE(VibrateKey), UMBRA_KEY_CASE(NowLanguage),
          UMBRA_KEY_CASE(OffLineTimeKey), UMBRA_KEY_CASE(OffLineClockKey), UMBRA_KEY_CASE(OffLineUtcKey),
          UMBRA_KEY_CASE(OffLineOfferKey), UMBRA_KEY_CASE(UnpaidLevelKey), UMBRA_KEY_CASE(UnpaidGoldKey),
          UMBRA_KEY_CASE(CurrLevel), UMBRA_KEY_CASE(CurrTaskIDArray)})
        EXPECT_EQ(value, name);
#undef UMBRA_KEY_CASE
}

TEST_F(PlayerPrefsToolsTest, ADoubleReadsBackTheSameUnderACommaLocale) {
    // Written before the locale changes and read after it, so a read that followed the locale
    // would stop at the point in '1234.5'.
    PlayerPrefsTools::SetData("Item_Gold", 1234.5);
    umbra::test::ScopedCommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma here, and none could be compiled with localedef";
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Gold", 0.0), 1234.5);
    // Here the write happens under the comma locale too, and must still give a point.
    PlayerPrefsTools::SetData("Item_Diamond", 0.25);
    EXPECT_EQ(Prefs::GetString("Item_Diamond"), "0.25");
    EXPECT_EQ(PlayerPrefsTools::GetData("Item_Diamond", 0.0), 0.25);
}

} // namespace
