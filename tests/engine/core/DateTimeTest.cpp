/*
 * Checks DateTime's calendar conversion, tick arithmetic, clamping and zone handling against fixed
 * values. Ticks are the common measure: calendar fields turn into them and back, and differences
 * are compared in them, which stays exact for fractions of a second. Tests that depend on the zone
 * or the current time hold a scoped replacement while they read it, so their results do not vary
 * with the machine.
 */
#include "engine/core/DateTime.h"

#include "tests/support/TimeFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace umbra {
namespace {

using test::ScopedTimeZone;
using test::ScopedUtcClock;

// A second has 10,000,000 ticks, as the 15'000'000 expected for 1.5 s below shows, so one tick is
// 100 ns.
constexpr std::int64_t Second = DateTime::TicksPerSecond;
constexpr std::int64_t Hour = DateTime::TicksPerHour;

// Refused fields record a failure that names the date, and the test goes on with MinValue instead
// of reading an empty optional. ASSERT cannot be used here, since it needs a function that returns
// void.
DateTime Civil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    const auto value = DateTime::FromCivil(year, month, day, hour, minute, second);
    EXPECT_TRUE(value.has_value()) << year << "-" << month << "-" << day;
    return value.value_or(DateTime::MinValue());
}

struct CivilCase {
    int year, month, day, hour, minute, second;
    // Stays 0 in the refusal test, which does not read it.
    std::int64_t ticks;
};

// Tick counts as .NET's DateTime gives them for the same calendar fields.
TEST(DateTimeTest, CalendarFieldsAndTicksAgreeBothWays) {
    const CivilCase cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {1900, 3, 1, 0, 0, 0, 599317056000000000}, // 1900 is no leap year
        {2000, 1, 1, 0, 0, 0, 630822816000000000},
        {2000, 2, 29, 12, 30, 15, 630874242150000000}, // 2000 is one
        {9999, 12, 31, 23, 59, 59, 3155378975990000000},
    };
    for (const CivilCase& c : cases) {
        const DateTime value = Civil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(value.Ticks(), c.ticks) << value.ToString();
        // Starts from the expected ticks and not from the value just built, so an error in one
        // direction cannot cancel one in the other.
        const DateTime::Civil back = DateTime::FromTicks(c.ticks).ToCivil();
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(back.hour, c.hour);
        EXPECT_EQ(back.minute, c.minute);
        EXPECT_EQ(back.second, c.second);
    }
    // The last moment is one tick short of the year 10000, hence seven nines after the whole
    // second that ends the table.
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31 23:59:59.9999999");
    EXPECT_EQ(DateTime::MinValue(), DateTime());
}

TEST(DateTimeTest, FromCivilRefusesFieldsOutOfRange) {
    // Each row breaks one field and keeps the others valid. Such fields are refused and not
    // carried over: April 31 must not become May 1, nor second 60 the next minute.
    const CivilCase refused[] = {
        {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const CivilCase& c : refused) {
        EXPECT_FALSE(DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second))
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second;
    }
}

TEST(DateTimeTest, UnixSecondsTruncateTowardZero) {
    // Truncating and rounding down differ only before the epoch: one tick earlier gives 0, not -1,
    // and 1.5 seconds earlier gives -1, not -2.
    const struct {
        std::int64_t ticksFromEpoch;
        std::int64_t seconds;
    } cases[] = {
        {0, 0},  {Second - 1, 0}, {Second, 1},       {Second * 3 / 2, 1},
        {-1, 0}, {-Second, -1},   {-Second - 1, -1}, {-Second * 3 / 2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::UnixEpoch().AddTicks(c.ticksFromEpoch).UnixSeconds(), c.seconds)
            << c.ticksFromEpoch;
    }
    EXPECT_EQ(DateTime::MinValue().UnixSeconds(), -62135596800);
}

TEST(DateTimeTest, AddingRoundsToTicksAndMeasuresDifferences) {
    const DateTime start = Civil(2024, 7, 1, 12);
    EXPECT_EQ(start.AddSeconds(1.5).TicksSince(start), 15'000'000);
    EXPECT_EQ(start.AddSeconds(-0.25).TicksSince(start), -2'500'000);
    // Each millisecond is 10,000 ticks. The product lies above 2^53, where a double no longer
    // holds every whole number, yet the result must be exact.
    EXPECT_EQ(start.AddMilliseconds(1700000000123.0).TicksSince(start), 17000000001230000);
    EXPECT_EQ(start.AddMilliseconds(0.00006).TicksSince(start), 1); // 0.6 of a tick rounds up
    EXPECT_EQ(start.AddHours(-8), Civil(2024, 7, 1, 4));
    EXPECT_EQ(start.AddHours(36), Civil(2024, 7, 3, 0));
    EXPECT_DOUBLE_EQ(Civil(2024, 7, 1, 13).SecondsSince(start), 3600.0);
    EXPECT_DOUBLE_EQ(start.SecondsSince(Civil(2024, 7, 1, 12, 0, 30)), -30.0);
    EXPECT_EQ(Civil(2024, 3, 1).AddHours(-1), Civil(2024, 2, 29, 23)); // across a leap day
}

TEST(DateTimeTest, ArithmeticStopsAtTheEndsOfTheRange) {
    EXPECT_FALSE(DateTime::MaxValue().TryAddTicks(1));
    EXPECT_FALSE(DateTime::MinValue().TryAddTicks(-1));
    // The epoch's ticks plus the largest 64-bit value do not fit in 64 bits, so the range has to
    // be tested before the addition, not on its sum.
    EXPECT_FALSE(DateTime::UnixEpoch().TryAddTicks(std::numeric_limits<std::int64_t>::max()));
    EXPECT_FALSE(DateTime::UnixEpoch().TryAddTicks(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(DateTime::MaxValue().TryAddTicks(-1)->Ticks(), DateTime::MaxTicks - 1);

    // Where TryAddTicks returns nothing, the plain Add methods stop at the nearer end of the
    // range.
    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::UnixEpoch().AddTicks(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
    EXPECT_EQ(DateTime::UnixEpoch().AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(DateTime::UnixEpoch().AddHours(-1e300), DateTime::MinValue());
    EXPECT_EQ(DateTime::UnixEpoch().AddSeconds(std::numeric_limits<double>::infinity()),
              DateTime::MaxValue());
    // NaN points to neither end, so it leaves the value as it was.
    EXPECT_EQ(DateTime::UnixEpoch().AddSeconds(std::numeric_limits<double>::quiet_NaN()),
              DateTime::UnixEpoch());
    EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxTicks + 1), DateTime::MaxValue());
}

TEST(DateTimeTest, ToLocalAppliesTheZoneRulesOfThatInstant) {
    // The uneven fraction must survive the conversion: if it were lost, the difference below would
    // no longer be a whole offset.
    const DateTime winter = Civil(2024, 1, 15, 12).AddTicks(1234567);
    const DateTime summer = Civil(2024, 7, 15, 12).AddTicks(1234567);
    // The zones are POSIX rules, whose sign runs against the usual one: "CST-8" is 8 hours ahead
    // of UTC. The third has daylight time from March to November, so July is 4 hours behind and
    // January 5.
    const struct {
        const char* zone;
        std::int64_t winterOffset;
        std::int64_t summerOffset;
    } cases[] = {
        {"UTC0", 0, 0},
        {"CST-8", 8 * Hour, 8 * Hour},
        {"EST5EDT,M3.2.0,M11.1.0", -5 * Hour, -4 * Hour},
        {"<+0530>-5:30", 5 * Hour + 30 * 60 * Second, 5 * Hour + 30 * 60 * Second},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(DateTime::ToLocal(winter).TicksSince(winter), c.winterOffset) << c.zone;
        EXPECT_EQ(DateTime::ToLocal(summer).TicksSince(summer), c.summerOffset) << c.zone;
    }
}

TEST(DateTimeTest, ToLocalKeepsSubsecondsBeforeTheEpochAndClampsAtTheEnds) {
    ScopedTimeZone zone("CST-8");
    const DateTime beforeEpoch = DateTime::UnixEpoch().AddMilliseconds(-500);
    // Half a second before midnight UTC is 07:59:59.5 at 8 hours ahead. Cutting the seconds toward
    // zero and adding the half back would give 08:00:00.5.
    EXPECT_EQ(DateTime::ToLocal(beforeEpoch).ToString(), "1970-01-01 07:59:59.5000000");
    // Eight hours more would leave the range, so the top end stays put, while the bottom end has
    // room to move forward.
    EXPECT_EQ(DateTime::ToLocal(DateTime::MaxValue()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::ToLocal(DateTime::MinValue()), DateTime::MinValue().AddHours(8));
}

TEST(DateTimeTest, NowReadsTheReplaceableClock) {
    ScopedTimeZone zone("CST-8");
    const DateTime pinned = Civil(2024, 7, 1, 12, 0, 0);
    {
        ScopedUtcClock clock(pinned);
        EXPECT_EQ(DateTime::UtcNow(), pinned);
        // 12:00 UTC is 20:00 in this zone, so local time must come from the replaced clock too.
        EXPECT_EQ(DateTime::LocalNow(), Civil(2024, 7, 1, 20));
        clock.Advance(2.5);
        EXPECT_EQ(DateTime::UtcNow().TicksSince(pinned), 25'000'000);
    }
    // With the replacement gone the system clock answers again.
    EXPECT_GT(DateTime::UtcNow(), Civil(2020, 1, 1));
    // Returns the clock that was set before; null shows that the scoped one left nothing behind.
    EXPECT_EQ(DateTime::SetUtcClock({}), nullptr);
}

} // namespace
} // namespace umbra
