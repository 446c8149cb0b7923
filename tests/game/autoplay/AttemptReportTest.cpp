/*
 * Compares the one-line report of an attempt with exact expected text, first under the default
 * locale and then under one with a decimal comma.
 */
#include "game/autoplay/AttemptReport.h"

#include "tests/support/ScopedCommaLocale.h"

#include <gtest/gtest.h>

namespace umbra::game {
namespace {

struct LineCase {
    AttemptOutcome outcome;
    const char* line;
};

// Seconds keep one decimal, so 12.96 reads 13.0 and the exact tie 41.25 reads 41.2. Gold shows a
// fraction just where it has one.
const LineCase kLines[] = {
    {{2, true, 41.25, 5, 5, 1, 150}, "level 2: won in 41.2 s, 5/5 guards, 1 hits, 150 gold"},
    {{1, true, 12.96, 2, 2, 0, 62.5}, "level 1: won in 13.0 s, 2/2 guards, 0 hits, 62.5 gold"},
    // Whatever the gold reads, a lost attempt was paid nothing.
    {{4, false, 7, 3, 8, 5, 99}, "level 4: lost in 7.0 s, 3/8 guards, 5 hits, 0 gold"},
};

void ExpectLines() {
    for (const LineCase& c : kLines)
        EXPECT_EQ(AttemptLine(c.outcome), c.line);
}

TEST(AttemptReportTest, LineShowsTheAttemptsFigures) {
    ExpectLines();
}

TEST(AttemptReportTest, LineIsTheSameUnderACommaLocale) {
    test::ScopedCommaLocale comma;
    ExpectLines();
}

} // namespace
} // namespace umbra::game
