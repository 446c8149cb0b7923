/*
 * Pins the one-line text written for a finished level attempt and its parsing back into figures.
 * One table of outcomes and expected lines drives the writing test, the same test under a comma
 * locale, and the round trip. Parsing takes the whole line, with a trailing newline allowed, and
 * gives an empty optional for text of another form.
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

// 41.25 is exact in binary, so one decimal is a tie that goes to the even digit, 41.2; 12.96 goes
// to 13.0 and keeps its zero.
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

// The difficulty report reads the lines back, so every line written reads as the figures it shows.
TEST(AttemptReportTest, LineReadsBackAsItsFigures) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.line);
        std::optional<AttemptOutcome> read = ParseAttemptLine(std::string(c.line) + "\n");
        ASSERT_TRUE(read);
        // Time and gold are compared through the text because the line has lost detail: 41.25 s
        // reads as 41.2 and the lost attempt's 99 gold as 0.
        EXPECT_EQ(AttemptLine(*read), c.line);
        EXPECT_EQ(read->levelId, c.outcome.levelId);
        EXPECT_EQ(read->won, c.outcome.won);
        EXPECT_EQ(read->hits, c.outcome.hits);
        EXPECT_EQ(read->total, c.outcome.total);
    }
}

TEST(AttemptReportTest, OtherLinesAreNotAttempts) {
    for (const char* line : {"", "level 2: won in 41.2 s, 5/5 guards, 1 hits", "level 2: drawn in 4.0 s, 1/1 guards, 0 hits, 0 gold",
                             "level x: won in 41.2 s, 5/5 guards, 1 hits, 150 gold",
                             "level 2: won in 41.2 s, 5/5 guards, 1 hits, 150 gold and more",
                             "INFO: level 2: won in 41.2 s, 5/5 guards, 1 hits, 150 gold"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParseAttemptLine(line));
    }
}

} // namespace
} // namespace umbra::game
