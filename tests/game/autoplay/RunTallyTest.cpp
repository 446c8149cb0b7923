/*
 * Runs lists of won and lost attempts through a tally and compares the verdict given after each
 * one. Wins add up towards a goal, while losses in a row can end the run early.
 */
#include "game/autoplay/RunTally.h"

#include <gtest/gtest.h>

#include <vector>

namespace umbra::game {
namespace {

using Verdict = RunTally::Verdict;

AttemptOutcome Won(int32_t level) {
    return {level, true, 10, 3, 3, 0, 100};
}
AttemptOutcome Lost(int32_t level) {
    return {level, false, 10, 1, 3, 4, 0};
}

TEST(RunTallyTest, RunEndsOnTheLastWinOrTheThirdLossOfOneLevelInARow) {
    struct Case {
        int levelsToWin;
        std::vector<AttemptOutcome> attempts;
        std::vector<Verdict> verdicts;
        const char* why;
    };
    // In the last case the count of losses goes 1, 2, back to 0 at the win, then 1, 2, 3, so only
    // the sixth attempt loses the run. Without the reset the fourth attempt would already be the
    // third loss.
    const Case cases[] = {
        {2, {Won(1), Won(2)}, {Verdict::Going, Verdict::Won}, "two wins of two"},
        {2,
         {Lost(2), Lost(2), Won(2), Won(3)},
         {Verdict::Going, Verdict::Going, Verdict::Going, Verdict::Won},
         "losses before a win do not count against the run"},
        {5, {Lost(2), Lost(2), Lost(2)}, {Verdict::Going, Verdict::Going, Verdict::Lost}, "three in a row"},
        {5,
         {Lost(2), Lost(2), Won(2), Lost(3), Lost(3), Lost(3)},
         {Verdict::Going, Verdict::Going, Verdict::Going, Verdict::Going, Verdict::Going, Verdict::Lost},
         "a win starts the count again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunTally tally(c.levelsToWin);
        // Collecting each verdict, not just the last, also catches a run that ends too early.
        std::vector<Verdict> verdicts;
        for (const AttemptOutcome& attempt : c.attempts)
            verdicts.push_back(tally.Add(attempt));
        EXPECT_EQ(verdicts, c.verdicts);
    }
}

} // namespace
} // namespace umbra::game
