#pragma once
// The yardstick of offline earnings: what a level at the player's progress pays with every one of its
// guards killed, as the level and guard tables price it.
#include <cstdint>

namespace OfflineYardstick {

/// The pay of the ordinary level nearest below or at this number. Bonus levels pay several times an
/// ordinary one, and numbers past the table replay its last rows, so neither is a fair yardstick of
/// the player's progress. 0 when the tables hold no ordinary level there (a logged error).
double LevelPay(int32_t levelNumber);

} // namespace OfflineYardstick
