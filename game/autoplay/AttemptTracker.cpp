#include "game/autoplay/AttemptTracker.h"

namespace umbra::game {

void AttemptTracker::Begin(const GameMoment& moment) {
    phase_ = Phase::Playing;
    outcome_ = {};
    outcome_.levelId = moment.levelId;
    startedAt_ = moment.now;
    lastHp_ = moment.hp;
    wasPlaying_ = moment.playing;
    Follow(moment);
}

std::optional<AttemptOutcome> AttemptTracker::Observe(const GameMoment& moment) {
    switch (phase_) {
    case Phase::Idle:
        if (moment.playing) Begin(moment);
        return std::nullopt;
    case Phase::Playing:
        if (moment.complete) {
            Follow(moment);
            outcome_.seconds = moment.now - startedAt_;
            goldAtEnd_ = moment.gold;
            phase_ = Phase::AwaitingPayment;
            return std::nullopt;
        }
        // A loss goes from play straight back to the lobby inside one frame; the counts are the last
        // ones seen while the level still stood.
        if (wasPlaying_ && !moment.playing && !moment.ended) {
            outcome_.seconds = moment.now - startedAt_;
            return Finish(false, 0);
        }
        Follow(moment);
        return std::nullopt;
    case Phase::AwaitingPayment:
        if (moment.ended) return std::nullopt;
        return Finish(true, moment.gold - goldAtEnd_);
    }
    return std::nullopt;
}

void AttemptTracker::Follow(const GameMoment& moment) {
    wasPlaying_ = wasPlaying_ || moment.playing;
    if (moment.levelId != outcome_.levelId) return;
    outcome_.killed = moment.killed;
    outcome_.total = moment.total;
    // Hits are read from the hit points: a drop is a strike taken, a rise a revive.
    if (moment.hp < lastHp_) ++outcome_.hits;
    lastHp_ = moment.hp;
}

AttemptOutcome AttemptTracker::Finish(bool won, double gold) {
    AttemptOutcome outcome = outcome_;
    outcome.won = won;
    outcome.gold = won ? gold : 0;
    phase_ = Phase::Idle;
    wasPlaying_ = false;
    return outcome;
}

} // namespace umbra::game
