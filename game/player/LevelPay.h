#pragma once
// What a level pays when every one of its guards is killed, as its rows in the level and guard tables
// say: each guard's reward times the level's multiplier.
#include <cstdint>

namespace LevelPay {

/// The pay of the ordinary level nearest below or at this number. Bonus levels pay several times an
/// ordinary one, and numbers past the table replay its last rows, so neither is a fair yardstick of
/// the player's progress. 0 when the tables hold no ordinary level there (a logged error).
double OrdinaryAtOrBelow(int32_t levelNumber);

} // namespace LevelPay
