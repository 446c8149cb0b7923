/*
 * Converts between a single count of ticks and calendar fields, moves values in time and reads the
 * clock. Calendar work goes through chrono's day count, and the rest is arithmetic on ticks. The
 * Add methods lead down to TryAddTicks, and a move that does not fit stops at the end it was
 * heading for. UtcNow reads a replacement clock if one is set, under a mutex shared with
 * SetUtcClock, and LocalNow passes its result through ToLocal.
 */
#include "engine/core/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <ostream>

namespace umbra {
namespace {

using Days = std::chrono::days;
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr std::chrono::sys_days FirstDay = std::chrono::year{1} / std::chrono::January / 1;

// Days from 0001-01-01 to the given date; chrono's calendar accepts the years just outside 1..9999 that
// a time-zone shift at either end of the range can produce.
std::int64_t DaysFromFirstDay(int year, int month, int day) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    return (std::chrono::sys_days{date} - FirstDay).count();
}

std::int64_t TicksOfCivil(int year, int month, int day, int hour, int minute, int second) {
    return DaysFromFirstDay(year, month, day) * DateTime::TicksPerDay + hour * DateTime::TicksPerHour +
           minute * DateTime::TicksPerMinute + second * DateTime::TicksPerSecond;
}

// Rounds value × scale to whole ticks; nothing when it does not fit 64 bits (or is not a number).
std::optional<std::int64_t> ScaledTicks(double value, double scale) {
    const double ticks = value * scale;
    // The bound lies just under 2^63, about 9.223e18, so llround never meets a value it cannot
    // hold.
    if (!std::isfinite(ticks) || std::fabs(ticks) >= 9.2e18) return std::nullopt;
    return std::llround(ticks);
}

std::mutex& ClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<DateTime()>& ReplacementClock() {
    static std::function<DateTime()> clock;
    return clock;
}

DateTime SystemUtcNow() {
    const auto sinceEpoch =
        std::chrono::floor<TickDuration>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::FromTicks(DateTime::UnixEpochTicks + sinceEpoch.count());
}

bool LocalCalendarTime(std::time_t seconds, std::tm& out) {
#if defined(_WIN32)
    _tzset();
    return localtime_s(&out, &seconds) == 0;
#else
    // localtime_r need not consult TZ again; tzset makes a changed device zone take effect.
    tzset();
    return localtime_r(&seconds, &out) != nullptr;
#endif
}

} // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    // Ranges are checked on the plain ints first, since chrono's month and day hold only small
    // values and ok() could not be relied on for a month such as 257.
    const bool fieldsInRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                               day <= 31 && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                               second >= 0 && second < 60;
    if (!fieldsInRange) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    if (!date.ok()) return std::nullopt; // a day past the end of its month
    return DateTime(TicksOfCivil(year, month, day, hour, minute, second));
}

DateTime::Civil DateTime::ToCivil() const {
    const std::chrono::year_month_day date{FirstDay + Days{ticks_ / TicksPerDay}};
    const std::int64_t ofDay = ticks_ % TicksPerDay;
    Civil civil;
    civil.year = int(date.year());
    civil.month = int(unsigned(date.month()));
    civil.day = int(unsigned(date.day()));
    civil.hour = int(ofDay / TicksPerHour);
    // For 13:45:30 the remainder after whole hours is 45 min 30 s, which gives minute 45.
    civil.minute = int(ofDay % TicksPerHour / TicksPerMinute);
    civil.second = int(ofDay % TicksPerMinute / TicksPerSecond);
    civil.subsecondTicks = ofDay % TicksPerSecond;
    return civil;
}

std::string DateTime::ToString() const {
    const Civil c = ToCivil();
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%07lld", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, static_cast<long long>(c.subsecondTicks));
    return text;
}

std::optional<DateTime> DateTime::TryAddTicks(std::int64_t ticks) const {
    // Compares against the room left on either side instead of adding first: ticks_ lies in 0 to
    // MaxTicks, so neither bound can overflow, while the sum could.
    if (ticks > MaxTicks - ticks_ || ticks < -ticks_) return std::nullopt;
    return DateTime(ticks_ + ticks);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    if (const auto moved = TryAddTicks(ticks)) return *moved;
    // Zero always fits, so the sign here tells which end was passed.
    return ticks > 0 ? MaxValue() : MinValue();
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    if (std::isnan(milliseconds)) return *this;
    const auto ticks = ScaledTicks(milliseconds, double(TicksPerMillisecond));
    // Too large for 64 bits, infinities included, so the sign alone picks the end.
    if (!ticks) return milliseconds > 0 ? MaxValue() : MinValue();
    return AddTicks(*ticks);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddMilliseconds(seconds * 1000.0);
}

DateTime DateTime::AddHours(double hours) const {
    return AddMilliseconds(hours * 3'600'000.0);
}

double DateTime::SecondsSince(DateTime earlier) const {
    return double(TicksSince(earlier)) / double(TicksPerSecond);
}

DateTime DateTime::UtcNow() {
    std::function<DateTime()> clock;
    {
        // The clock is copied under the lock and called after it, so one that itself calls UtcNow
        // or SetUtcClock does not wait on a mutex its own thread holds.
        std::lock_guard lock(ClockMutex());
        clock = ReplacementClock();
    }
    return clock ? clock() : SystemUtcNow();
}

DateTime DateTime::LocalNow() {
    return ToLocal(UtcNow());
}

DateTime DateTime::ToLocal(DateTime utc) {
    const std::int64_t sinceEpoch = utc.ticks_ - UnixEpochTicks;
    std::int64_t seconds = sinceEpoch / TicksPerSecond;
    std::int64_t subsecond = sinceEpoch % TicksPerSecond;
    // Division truncates toward zero, so times before 1970 need a borrow: one tick before the
    // epoch gives 0 and -1, which become second -1 and subsecond 9999999.
    if (subsecond < 0) {
        seconds -= 1;
        subsecond += TicksPerSecond;
    }
    std::tm local{};
    if (!LocalCalendarTime(static_cast<std::time_t>(seconds), local)) return utc;
    const std::int64_t ticks = TicksOfCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                            local.tm_hour, local.tm_min, local.tm_sec);
    // The zone shift can pass either end of the range; FromTicks clamps it.
    return FromTicks(ticks + subsecond);
}

std::function<DateTime()> DateTime::SetUtcClock(std::function<DateTime()> clock) {
    std::lock_guard lock(ClockMutex());
    // After the swap the parameter holds the previous clock, which is returned.
    std::swap(ReplacementClock(), clock);
    return clock;
}

std::ostream& operator<<(std::ostream& out, DateTime value) {
    return out << value.ToString();
}

} // namespace umbra
