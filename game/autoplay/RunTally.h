#pragma once
// Keeps the score of a built-in player's run: how many levels it has won, and whether the run is over,
// either because enough levels are won or because one level was lost too many times in a row.
#include "game/autoplay/AttemptReport.h"

namespace umbra::game {

class RunTally {
public:
    enum class Verdict { Going, Won, Lost };

    /// Losses of one level in a row after which the run is lost.
    static constexpr int kLossesInARow = 3;

    explicit RunTally(int levelsToWin) : levelsToWin_(levelsToWin) {}

    /// Counts a finished attempt; the run's verdict after it.
    Verdict Add(const AttemptOutcome& outcome);
    int LevelsWon() const { return won_; }

private:
    int levelsToWin_;
    int won_ = 0;
    int lossesInARow_ = 0;
    int32_t lastLostLevel_ = 0;
};

} // namespace umbra::game
