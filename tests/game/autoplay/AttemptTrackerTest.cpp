/*
 * Feeds hand-written frames to a tracker that turns them into at most one outcome per attempt. At
 * builds a frame from a state and its counters, Feed passes the frames on in order, and the
 * outcome is judged through its report line, which shows all the figures at once. Frame order
 * matters, since the tracker works out hits, duration and gold by comparing frames.
 */
#include "game/autoplay/AttemptTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra::game {
namespace {

enum class State { Ready, Gameing, End };

// Ready sets neither playing nor ended, so the lobby is recognised by both flags being false.
GameMoment At(double now, State state, int32_t level, int32_t killed, int32_t total, int32_t hp, double gold,
              bool complete = false) {
    GameMoment moment;
    moment.now = now;
    moment.playing = state == State::Gameing;
    moment.ended = state == State::End;
    moment.levelId = level;
    moment.killed = killed;
    moment.total = total;
    moment.hp = hp;
    moment.gold = gold;
    moment.complete = complete;
    return moment;
}

// Feeds the frames in order and keeps every outcome reported.
std::vector<AttemptOutcome> Feed(AttemptTracker& tracker, const std::vector<GameMoment>& frames) {
    std::vector<AttemptOutcome> outcomes;
    for (const GameMoment& frame : frames)
        if (auto outcome = tracker.Observe(frame)) outcomes.push_back(*outcome);
    return outcomes;
}

TEST(AttemptTrackerTest, WonAttemptIsReportedWhenTheResultScreenHasPaid) {
    AttemptTracker tracker;
    // The time runs from the first playing frame to the first End frame, 12.5 - 2 = 10.5, not to
    // the payment. Hit points falling from 5 to 3 in one step are one hit. The 60 gold can be
    // known only from the last frame, 160 - 100, so the outcome has to wait for it.
    auto outcomes = Feed(tracker, {
                                      At(1, State::Ready, 3, 0, 0, 5, 100),
                                      At(2, State::Gameing, 3, 0, 4, 5, 100),
                                      At(3, State::Gameing, 3, 2, 4, 3, 100),
                                      At(4, State::Gameing, 3, 3, 4, 3, 100),
                                      // the last kill ends the level; its gold is paid a few seconds later
                                      At(12.5, State::End, 3, 4, 4, 3, 100, true),
                                      At(14, State::End, 3, 4, 4, 3, 100, true),
                                      At(15, State::Ready, 4, 0, 0, 3, 160),
                                  });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(AttemptLine(outcomes[0]), "level 3: won in 10.5 s, 4/4 guards, 1 hits, 60 gold");
    EXPECT_FALSE(tracker.Running());
}

TEST(AttemptTrackerTest, LostAttemptEndsWhenPlayFallsBackToTheLobby) {
    AttemptTracker tracker;
    // The falls 5 to 3, 3 to 1, 1 to 0, 5 to 2 and 2 to 0 make five hits; the revive from 0 to 5
    // is none. The time is 13 - 2 = 11. The two kills must be remembered from before the Ready
    // frame, which already reads 0 of 0.
    auto outcomes = Feed(tracker, {
                                      At(2, State::Gameing, 5, 0, 6, 5, 10),
                                      At(3, State::Gameing, 5, 1, 6, 3, 10),
                                      At(4, State::Gameing, 5, 1, 6, 1, 10),
                                      // dead, the restart screen open; a revive brings the hit points back
                                      At(5, State::Gameing, 5, 1, 6, 0, 10),
                                      At(6, State::Gameing, 5, 1, 6, 5, 10),
                                      At(7, State::Gameing, 5, 2, 6, 2, 10),
                                      At(8, State::Gameing, 5, 2, 6, 0, 10),
                                      // the level was given up: rebuilt for the same level, counters reset
                                      At(13, State::Ready, 5, 0, 0, 0, 10),
                                      At(14, State::Gameing, 5, 0, 6, 5, 10),
                                  });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(AttemptLine(outcomes[0]), "level 5: lost in 11.0 s, 2/6 guards, 5 hits, 0 gold");
    EXPECT_TRUE(tracker.Running()) << "the next attempt began with play";
}

TEST(AttemptTrackerTest, TutorialRunsFromItsFirstStepWithoutEverPlaying) {
    AttemptTracker tracker;
    EXPECT_FALSE(tracker.Observe(At(1, State::Ready, 1, 0, 2, 5, 0)));
    EXPECT_FALSE(tracker.Running()) << "the lobby alone starts nothing";
    // No frame here is ever playing, so the attempt has to be begun by hand. The Ready frame at 5
    // must then not end it as a loss, and the time counts from here: 9 - 2 = 7.
    tracker.Begin(At(2, State::Ready, 1, 0, 2, 5, 0));
    auto outcomes = Feed(tracker, {
                                      At(5, State::Ready, 1, 1, 2, 5, 0),
                                      At(9, State::End, 1, 2, 2, 5, 0, true),
                                      At(11, State::Ready, 2, 0, 0, 5, 50),
                                  });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(AttemptLine(outcomes[0]), "level 1: won in 7.0 s, 2/2 guards, 0 hits, 50 gold");
}

} // namespace
} // namespace umbra::game
