#pragma once
// Pins what the device clock and the device's time zone read for the life of a test scope, so that
// results depending on "now" and on the local zone are exact and do not depend on the machine.
#include "engine/core/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace umbra::test {

/// Sets TZ (POSIX form, e.g. "UTC0", "CST-8") while it lives and restores the previous setting.
/// Changing the environment races with threads that read it (libcurl reads proxy variables), so use it
/// only while no request is running.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

/// Makes DateTime::UtcNow() read a settable instant while it lives, then puts the previous clock back.
class ScopedUtcClock {
public:
    explicit ScopedUtcClock(DateTime utc) : now_(utc) {
        previous_ = DateTime::SetUtcClock([this] {
            std::lock_guard lock(mutex_);
            return now_;
        });
    }
    ~ScopedUtcClock() { DateTime::SetUtcClock(std::move(previous_)); }
    ScopedUtcClock(const ScopedUtcClock&) = delete;
    ScopedUtcClock& operator=(const ScopedUtcClock&) = delete;

    /// Sets the instant the clock reads.
    void Set(DateTime utc) {
        std::lock_guard lock(mutex_);
        now_ = utc;
    }
    /// Moves the clock on by a number of seconds.
    void Advance(double seconds) {
        std::lock_guard lock(mutex_);
        now_ = now_.AddSeconds(seconds);
    }

private:
    std::mutex mutex_;
    DateTime now_;
    std::function<DateTime()> previous_;
};

} // namespace umbra::test
