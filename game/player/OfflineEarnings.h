#pragma once
// The rule that pays gold for time away from the game. Time away is only believed when both of its ends
// were read on the server-synchronised clock: the device clock can be set by the player, so an absence
// measured on it, or one that runs backwards or longer than any real one, earns nothing.
#include <cstdint>

namespace OfflineEarnings {

/// Shorter absences earn nothing, so leaving for a moment opens no screen.
inline constexpr int64_t MinimumAwaySeconds = 10 * 60;
/// Absences count up to this long; the rest of a longer one earns nothing more.
inline constexpr int64_t CapSeconds = 8 * 60 * 60;
/// Longer than this no absence is real: the stamp is missing, damaged or from another clock.
inline constexpr int64_t AbsurdSeconds = 365 * 24 * 60 * 60;
/// Away for this long earns what one ordinary level at the player's progress pays.
inline constexpr int64_t SecondsPerLevelPay = 30 * 60;
/// The factor the video button applies.
inline constexpr int32_t VideoMultiple = 3;

/// A reading of the game clock and whether the clock was synchronised with the time service then.
struct ClockReading {
    int64_t seconds = 0;
    bool onServerClock = false;
};

/// The seconds of the absence from left to now that earn gold: capped, and 0 when the absence is too
/// short, negative, absurd, or either end is off the server clock.
int64_t CountedSeconds(ClockReading left, ClockReading now);

/// Whole gold for the counted seconds away, given what one ordinary level pays.
double Gold(double levelPay, int64_t countedSeconds);

} // namespace OfflineEarnings
