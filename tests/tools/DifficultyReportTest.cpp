// Runs the built umbra-difficulty over real levels: the CSV holds one row per level with the figures
// the built-in player's attempts give, the chart is a PNG, and bad requests fail with a reason.
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace umbra::test {
namespace {

// Each line starts as a row of one empty field; a comma opens the next field and any other
// character extends the last one, so "2,0," gives three fields, the last of them empty. Quotes
// mean nothing here: a quoted field with a comma in it would be split in two.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string>& row = rows.emplace_back(1);
        for (char c : line)
            c == ',' ? (void)row.emplace_back() : (void)(row.back() += c);
    }
    return rows;
}

TEST(DifficultyReportTest, PlaysEachLevelOnEachSeedAndWritesTheFiguresAndTheChart) {
    const TempFolder folder;
    const ToolRun run = RunTool("umbra-difficulty", {"--levels", "2-3", "--seeds", "1-2", "--jobs", "2", "--csv",
                                                     (folder / "d.csv").string(), "--png",
                                                     (folder / "d.png").string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto rows = CsvRows(ReadFileBytes(folder / "d.csv"));
    // The header plus one row each for levels 2 and 3. The check is an ASSERT because the lines
    // below index into the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "level");
    EXPECT_EQ(rows[0][4], "first_attempt_win_rate");
    for (size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0]);
        ASSERT_EQ(rows[i].size(), rows[0].size());
        // Row 1 must be level 2 and row 2 level 3, so the rows stand in level order even though
        // two jobs share the work.
        EXPECT_EQ(rows[i][0], std::to_string(i + 1));
        EXPECT_EQ(rows[i][1], "0") << "not a reward level";
        EXPECT_EQ(rows[i][2], "3") << "the level row's guards";
        EXPECT_EQ(rows[i][3], "2") << "one run a seed";
        EXPECT_EQ(rows[i][5], "2") << "won on both seeds";
        EXPECT_GT(std::stod(rows[i][6]), 1.0) << "a win takes play";
    }
    // The eight bytes are the PNG signature. A shorter file gives a shorter string, which fails
    // the comparison instead of throwing.
    EXPECT_EQ(ReadFileBytes(folder / "d.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(run.err.find("level 3 seed 2: 1 attempts, won"), std::string::npos) << run.err;
}

// A map given by --maps is played in place of the built one: a map the game refuses wins no seed.
TEST(DifficultyReportTest, MapsFromAFolderArePlayedInPlaceOfTheBuiltOnes) {
    const TempFolder folder;
    // The unnamed stream closes at the end of this statement, so the whole map is on disk before
    // the tool starts.
    std::ofstream(folder / "Level2.txt") << "map\n####\n#..#\n####\nend\n"; // no start point
    const ToolRun run = RunTool("umbra-difficulty", {"--levels", "2", "--seeds", "1", "--maps", folder.Path().string(),
                                                     "--csv", (folder / "d.csv").string(), "--png",
                                                     (folder / "d.png").string()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The run fails with exit code 1, yet the CSV must still be written, with its header and the
    // row of level 2.
    const auto rows = CsvRows(ReadFileBytes(folder / "d.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][5], "0") << "no seed won the refused map";
}

TEST(DifficultyReportTest, BadRequestsFailWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // A range has to run upward: 5-2 is refused in the same words as x, which is no number at all.
    // The reasons are fragments looked for anywhere in standard error.
    const Case cases[] = {
        {{"--levels", "5-2"}, "--levels 5-2 is not A or A-B"},
        {{"--seeds", "x"}, "--seeds x is not A or A-B"},
        {{"--jobs", "0"}, "--jobs 0 is not a count"},
        {{"--levels"}, "--levels needs a value"},
        {{"--fast", "1"}, "unknown option --fast"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const ToolRun run = RunTool("umbra-difficulty", c.args);
        // Exit code 2 marks a request the tool could not take; 1 is what the refused map above
        // gives.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
}

} // namespace
} // namespace umbra::test
