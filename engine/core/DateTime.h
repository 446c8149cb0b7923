#pragma once
// A calendar instant counted in 100 ns ticks from 0001-01-01 00:00 (proleptic Gregorian), carrying no
// time-zone tag: whether a value means UTC or local wall-clock time is up to the code that made it.
// The device clock behind UtcNow() can be replaced, so that clock-dependent results are exact in tests.
#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace umbra {

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t UnixEpochTicks = 621355968000000000;
    /// Ticks of 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t MaxTicks = 3155378975999999999;

    /// Broken-down calendar fields of a value.
    struct Civil {
        int year = 1;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        std::int64_t subsecondTicks = 0;
    };

    /// The minimum value, 0001-01-01 00:00.
    constexpr DateTime() = default;

    /// 0001-01-01 00:00.
    static constexpr DateTime MinValue() { return DateTime(); }
    /// 9999-12-31 23:59:59.9999999.
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    /// 1970-01-01 00:00.
    static constexpr DateTime UnixEpoch() { return DateTime(UnixEpochTicks); }
    /// The value with this tick count; counts outside [0, MaxTicks] are clamped to the range.
    static constexpr DateTime FromTicks(std::int64_t ticks) {
        return DateTime(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks));
    }
    /// The value of these calendar fields, or nothing when a field is out of its range.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);

    /// Ticks since 0001-01-01 00:00.
    constexpr std::int64_t Ticks() const { return ticks_; }
    /// Whole seconds since 1970-01-01 00:00, truncated toward zero.
    constexpr std::int64_t UnixSeconds() const { return (ticks_ - UnixEpochTicks) / TicksPerSecond; }
    /// The calendar fields of this value.
    Civil ToCivil() const;
    /// "yyyy-MM-dd HH:mm:ss.fffffff", for logs and test messages.
    std::string ToString() const;

    /// This value moved by `ticks`, or nothing when the result leaves the representable range.
    std::optional<DateTime> TryAddTicks(std::int64_t ticks) const;
    /// This value moved by `ticks`; results beyond either end of the range stop at that end.
    DateTime AddTicks(std::int64_t ticks) const;
    /// This value moved by a number of milliseconds, rounded to the nearest tick; saturates like AddTicks.
    DateTime AddMilliseconds(double milliseconds) const;
    /// This value moved by a number of seconds, rounded to the nearest tick; saturates like AddTicks.
    DateTime AddSeconds(double seconds) const;
    /// This value moved by a number of hours, rounded to the nearest tick; saturates like AddTicks.
    DateTime AddHours(double hours) const;
    /// Signed ticks from `earlier` to this value.
    constexpr std::int64_t TicksSince(DateTime earlier) const { return ticks_ - earlier.ticks_; }
    /// Signed seconds from `earlier` to this value.
    double SecondsSince(DateTime earlier) const;

    constexpr auto operator<=>(const DateTime&) const = default;

    /// The device clock's current UTC time (or the replacement clock's, see SetUtcClock).
    static DateTime UtcNow();
    /// The device's local wall-clock time now: UtcNow() converted by ToLocal.
    static DateTime LocalNow();
    /// Converts a UTC value to the device's local time zone, with the zone's rules for that instant.
    static DateTime ToLocal(DateTime utc);
    /// Replaces the device clock that UtcNow() reads; an empty function restores the system clock.
    /// Returns the clock that was in place, so that a caller can put it back.
    static std::function<DateTime()> SetUtcClock(std::function<DateTime()> clock);

private:
    explicit constexpr DateTime(std::int64_t ticks) : ticks_(ticks) {}

    std::int64_t ticks_ = 0;
};

/// Writes ToString(), so that test failures and logs show the calendar value.
std::ostream& operator<<(std::ostream& out, DateTime value);

} // namespace umbra
