/*
 * Keeps two counts, wins and successive losses on one level, and gives the verdict after each
 * attempt.
 */
#include "game/autoplay/RunTally.h"

namespace umbra::game {

RunTally::Verdict RunTally::Add(const AttemptOutcome& outcome) {
    if (outcome.won) {
        lossesInARow_ = 0;
        return ++won_ >= levelsToWin_ ? Verdict::Won : Verdict::Going;
    }
    // Losing levels 4, 4, 5 counts 1, 2, 1.
    lossesInARow_ = outcome.levelId == lastLostLevel_ ? lossesInARow_ + 1 : 1;
    lastLostLevel_ = outcome.levelId;
    return lossesInARow_ >= kLossesInARow ? Verdict::Lost : Verdict::Going;
}

} // namespace umbra::game
