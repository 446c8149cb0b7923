#include "game/root/ServerTimeReply.h"

#include "tests/support/TimeFixtures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using umbra::DateTime;
using umbra::test::ScopedTimeZone;
using umbra::test::ScopedUtcClock;

constexpr std::int64_t Hour = DateTime::TicksPerHour;

TEST(ServerTimeReplyTest, ReadsTheMillisecondsAfterTheFirstTwoCharacters) {
    const struct {
        std::string body;
        std::optional<double> milliseconds;
    } cases[] = {
        {"xx1700000000123", 1700000000123.0},
        {"a=1700000000123", 1700000000123.0},
        {"1234", 34.0}, // whatever the first two characters are, they go
        {"\xc3\xa9"
         "x42",
         42.0}, // a two-byte character counts as one
        {"xx-250", -250.0},
        {"xx1700000000123.5", 1700000000123.5},
        {"xx 1700000000123\n", 1700000000123.0},
        {"", std::nullopt},
        {"x", std::nullopt},        // one character
        {"xx", std::nullopt},       // two characters and nothing after them
        {"\xc3\xa9", std::nullopt}, // one character of two bytes
        {"xxabc", std::nullopt},    // letters after the first two characters
        {"xx17000x", std::nullopt},
        {"xx0x1F", std::nullopt},
        {"xxNaN", std::nullopt},
        {"xxInfinity", std::nullopt},
        {"xx1e999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ServerTimeReply::ParseMilliseconds(c.body), c.milliseconds) << '"' << c.body << '"';
    }
}

// The answer is taken as UTC, whatever the device's zone; only the reading of a stamp that an earlier
// build's zone-bound clock wrote needs the zone, its offset in 1970 and now.
TEST(ServerTimeReplyTest, ServerTimeIsTheSameInEveryTimeZone) {
    const DateTime summerNow = *DateTime::FromCivil(2024, 7, 15, 12);
    const double milliseconds = 1721044800123.0; // 2024-07-15 12:00:00.123 UTC
    const DateTime answer = DateTime::UnixEpoch().AddTicks(1721044800123 * DateTime::TicksPerMillisecond);
    const struct {
        const char* zone;
        std::int64_t offsetIn1970;
        std::int64_t offsetNow;
    } cases[] = {
        {"UTC0", 0, 0},
        {"CST-8", 8 * Hour, 8 * Hour},
        // January 1970 is standard time, the July "now" daylight time: the two offsets differ.
        {"EST5EDT,M3.2.0,M11.1.0", -5 * Hour, -4 * Hour},
    };
    ScopedUtcClock clock(summerNow);
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.zone);
        const auto serverTime = ServerTimeReply::ServerTimeFromMilliseconds(milliseconds);
        ASSERT_TRUE(serverTime) << c.zone;
        EXPECT_EQ(serverTime->Ticks(), answer.Ticks() - 8 * Hour) << c.zone;
        EXPECT_EQ(ServerTimeReply::EarlierClockShiftSeconds(),
                  (c.offsetIn1970 + c.offsetNow) / DateTime::TicksPerSecond)
            << c.zone;
    }
}

TEST(ServerTimeReplyTest, AnswersBeyondTheCalendarGiveNoServerTime) {
    ScopedTimeZone zone("UTC0");
    ScopedUtcClock clock(*DateTime::FromCivil(2024, 7, 15, 12));
    const double epochMilliseconds = double(DateTime::UnixEpochTicks / DateTime::TicksPerMillisecond);
    EXPECT_FALSE(ServerTimeReply::ServerTimeFromMilliseconds(1e300));
    EXPECT_FALSE(ServerTimeReply::ServerTimeFromMilliseconds(-1e300));
    EXPECT_FALSE(ServerTimeReply::ServerTimeFromMilliseconds(-epochMilliseconds - 1));
    // Reaching back to the first day, the eight hours taken off leave the range.
    EXPECT_FALSE(ServerTimeReply::ServerTimeFromMilliseconds(-epochMilliseconds + 3'600'000.0));
    EXPECT_TRUE(ServerTimeReply::ServerTimeFromMilliseconds(-epochMilliseconds + 8 * 3'600'000.0));
}

} // namespace
