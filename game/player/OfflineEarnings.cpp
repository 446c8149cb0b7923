#include "game/player/OfflineEarnings.h"

#include <algorithm>
#include <cmath>

namespace OfflineEarnings {

int64_t CountedSeconds(ClockReading left, ClockReading now) {
    if (!left.onServerClock || !now.onServerClock) return 0;
    const int64_t away = now.seconds - left.seconds;
    if (away < MinimumAwaySeconds || away > AbsurdSeconds) return 0;
    return std::min(away, CapSeconds);
}

double Gold(double levelPay, int64_t countedSeconds) {
    // Whole minutes only, so the amount does not creep up while the screen is being read.
    const int64_t minutes = countedSeconds / 60;
    return std::floor(std::max(levelPay, 0.0) * static_cast<double>(minutes) * 60.0 /
                      static_cast<double>(SecondsPerLevelPay));
}

} // namespace OfflineEarnings
