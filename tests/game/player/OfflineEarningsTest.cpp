// The offline earnings rule: which absences count and what they pay, against the shipped level curve.
#include "game/player/OfflineEarnings.h"
#include "game/player/OfflineYardstick.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/LevelDataModule.h"

#include "engine/core/Log.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace umbra::test {
namespace {

using OfflineEarnings::ClockReading;

// Checks offline pay in three steps that feed each other: CountedSeconds turns two clock readings
// into the seconds that count, LevelPay gives the gold of one ordinary level, and Gold combines
// the two. The first two tests need only numbers, while the yardstick tests read the shipped level
// table through the registered modules. Times are in seconds throughout.
constexpr int64_t Minute = 60;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;
constexpr int64_t Now = 1'766'000'000; // a server reading in late 2025

// Both readings must come from the server clock. Below 600 seconds nothing counts, from there the
// absence counts as it is, and above 28,800 it is cut to that cap. A span of more than 365 days
// counts as 0 instead, which also covers a stamp of 0, as it lies 1,766,000,000 seconds back.
TEST(OfflineEarningsTest, OnlyAnAbsenceOnTheServerClockOfAtLeastTenMinutesCountsUpToEightHours) {
    struct Case {
        const char* name;
        ClockReading left;
        ClockReading now;
        int64_t counted;
    };
    const Case cases[] = {
        {"no time passed", {Now, true}, {Now, true}, 0},
        {"one second short of ten minutes", {Now - 10 * Minute + 1, true}, {Now, true}, 0},
        {"exactly ten minutes", {Now - 10 * Minute, true}, {Now, true}, 10 * Minute},
        {"three hours", {Now - 3 * Hour, true}, {Now, true}, 3 * Hour},
        {"exactly the cap", {Now - 8 * Hour, true}, {Now, true}, 8 * Hour},
        {"a second over the cap", {Now - 8 * Hour - 1, true}, {Now, true}, 8 * Hour},
        {"a month away pays the cap", {Now - 30 * Day, true}, {Now, true}, 8 * Hour},
        {"a year away still pays the cap", {Now - 365 * Day, true}, {Now, true}, 8 * Hour},
        {"clock moved back: the stamp lies in the future", {Now + 3 * Hour, true}, {Now, true}, 0},
        {"absurd: longer than a year", {Now - 365 * Day - 1, true}, {Now, true}, 0},
        {"absurd: no stamp was ever written", {0, true}, {Now, true}, 0},
        {"left while the clock was the device's", {Now - 3 * Hour, false}, {Now, true}, 0},
        {"back while the clock is the device's", {Now - 3 * Hour, true}, {Now, false}, 0},
        {"neither end on the server clock", {Now - 3 * Hour, false}, {Now, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OfflineEarnings::CountedSeconds(c.left, c.now), c.counted);
    }
}

// The time is cut to whole minutes first and the gold to whole pieces last. At 150 per level, 10
// minutes 59 seconds counts as 10 minutes and pays 150 * 10 / 30 = 50; at 100 per level the same
// time gives 33.3 and pays 33. A negative level pay gives 0.
TEST(OfflineEarningsTest, EveryHalfHourAwayPaysOneLevelInWholeMinutesAndWholeGold) {
    struct Case {
        double levelPay;
        int64_t counted;
        double gold;
    };
    const Case cases[] = {
        {150, 10 * Minute, 50},
        {150, 10 * Minute + 59, 50},
        {150, 30 * Minute, 150},
        {150, 8 * Hour, 2400},
        {100, 10 * Minute, 33},
        {3060, 8 * Hour, 48960},
        {150, 0, 0},
        {0, 8 * Hour, 0},
        {-150, 8 * Hour, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levelPay) + " per level, " + std::to_string(c.counted) + " s");
        EXPECT_EQ(OfflineEarnings::Gold(c.levelPay, c.counted), c.gold);
    }
}

class OfflineYardstickTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The root must point at the shipped assets before the modules are registered, as the
        // level table is read from there.
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        DataModuleManger::getInstance().RegisterDataModule();
    }
};

// The level table carries each level's total in its own column; the pay computed from the guards must
// agree with it on every ordinary level, or the offline rule would drift from what levels really pay.
TEST_F(OfflineYardstickTest, AnOrdinaryLevelPaysItsGuardsTimesItsMultiplierAsTheTableTotals) {
    auto levels = DataModuleManger::GetDataModule<LevelDataModule>();
    ASSERT_TRUE(levels);
    int ordinary = 0;
    // Walks the ids upwards from 1 and ends at the first one without a row. Bonus levels are
    // passed over, since only ordinary ones serve as a yardstick.
    for (int32_t id = 1; auto level = levels->GetData(id); ++id) {
        if (level->DataTemp().IsRewardLevel != 0) continue;
        SCOPED_TRACE("level " + std::to_string(id));
        EXPECT_EQ(OfflineYardstick::LevelPay(id), std::stod(level->DataTemp().RewardGold));
        ++ordinary;
    }
    // Without this the test would also pass if the table had no ordinary level to compare.
    EXPECT_GT(ordinary, 0);
}

TEST_F(OfflineYardstickTest, BonusLevelsAndNumbersPastTheTableUseTheOrdinaryLevelBelow) {
    struct Case {
        int32_t level;
        int32_t yardstick;
    };
    // Levels 5, 10 and 40 step down by one to an ordinary level, and 41 and 1000 both end at 39.
    const Case cases[] = {{5, 4}, {10, 9}, {40, 39}, {41, 39}, {1000, 39}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(OfflineYardstick::LevelPay(c.level), OfflineYardstick::LevelPay(c.yardstick));
        EXPECT_GT(OfflineYardstick::LevelPay(c.level), 0);
    }
    // Below level 1 there is nothing to step down to, so the search logs an error and pays 0.
    ExpectLoggedError expected("no ordinary level at or below level 0");
    EXPECT_EQ(OfflineYardstick::LevelPay(0), 0);
}

} // namespace
} // namespace umbra::test
