#pragma once
// Follows the game frame by frame and tells when an attempt at a level has finished and how it went:
// an attempt starts when play starts (the start button, or the first step of the tutorial walk), is won
// when the level ends complete and is reported once the result screen has paid, and is lost when the
// game falls back to the lobby without a win.
#include "game/autoplay/AttemptReport.h"

#include <cstdint>
#include <optional>

namespace umbra::game {

/// One frame of the game as the tracker needs it.
struct GameMoment {
    double now = 0;
    bool playing = false;  // a level is being played (the state machine is in Gameing)
    bool ended = false;    // the state machine is in End
    bool complete = false; // the current level has been won
    int32_t levelId = 0;
    int32_t killed = 0;
    int32_t total = 0;
    int32_t hp = 0;
    double gold = 0;
};

class AttemptTracker {
public:
    /// The tutorial is played without the start button; the player says when its first step was taken.
    void Begin(const GameMoment& moment);
    /// Takes the next frame; the outcome of an attempt that finished on it, if one did.
    std::optional<AttemptOutcome> Observe(const GameMoment& moment);
    bool Running() const { return phase_ != Phase::Idle; }

private:
    enum class Phase { Idle, Playing, AwaitingPayment };

    void Follow(const GameMoment& moment);
    AttemptOutcome Finish(bool won, double gold);

    Phase phase_ = Phase::Idle;
    AttemptOutcome outcome_;
    double startedAt_ = 0;
    double goldAtEnd_ = 0;
    int32_t lastHp_ = 0;
    bool wasPlaying_ = false;
};

} // namespace umbra::game
