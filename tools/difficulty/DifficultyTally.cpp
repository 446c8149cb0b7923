/*
 * Condenses the single runs into one row of figures per level and prints those rows as CSV.
 * TallyLevels combines the runs with the reward flags that RewardLevels reads from the level
 * table, and FiguresCsv formats its result. While TallyLevels goes through the runs, hits and lost
 * attempts are plain sums; its closing loop turns them into means.
 */
#include "tools/difficulty/DifficultyTally.h"

#include <charconv>
#include <fstream>

namespace umbra::difficulty {
namespace {

// The fields of one CSV line; a quoted field may hold commas (the Enemy column does).
std::vector<std::string> CsvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.emplace_back();
        else if (c != '\r') fields.back() += c;
    }
    return fields;
}

// Text that does not start with a number gives 0, since from_chars then leaves the value alone;
// anything after the digits is ignored.
int32_t IntField(const std::string& field) {
    int32_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

std::string Fixed(double value, int decimals) {
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

} // namespace

std::map<int32_t, bool> RewardLevels(const std::filesystem::path& levelTable) {
    std::map<int32_t, bool> reward;
    std::ifstream in(levelTable);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = CsvFields(line);
        // Columns are taken by position: the first is the level, the fifth is 1 for a reward
        // level. Shorter rows are skipped, and a repeated level keeps its last row.
        if (fields.size() >= 5) reward[IntField(fields[0])] = IntField(fields[4]) == 1;
    }
    return reward;
}

std::vector<LevelFigures> TallyLevels(const std::vector<SeedRun>& runs, const std::map<int32_t, bool>& reward) {
    std::map<int32_t, LevelFigures> byLevel;
    std::map<int32_t, double> winTime;
    for (const SeedRun& run : runs) {
        LevelFigures& figures = byLevel[run.level];
        figures.level = run.level;
        // A level missing from the table counts as an ordinary one; contains comes first because
        // at would throw.
        figures.reward = reward.contains(run.level) && reward.at(run.level);
        ++figures.seeds;
        double played = 0;
        bool won = false;
        // Ends at the first win. A loss of 20 s followed by a win of 30 s adds 50 s of play, one
        // lost attempt and one win, but no first win.
        for (size_t i = 0; i < run.attempts.size() && !won; ++i) {
            const game::AttemptOutcome& attempt = run.attempts[i];
            figures.guards = std::max(figures.guards, attempt.total);
            played += attempt.seconds;
            figures.hits += attempt.hits;
            won = attempt.won;
            if (!won) figures.lostAttempts += 1;
            if (won && i == 0) ++figures.firstWins;
        }
        // The play time of a seed that never won is dropped, while its hits and lost attempts
        // still count.
        if (won) {
            ++figures.wins;
            winTime[run.level] += played;
        }
    }
    std::vector<LevelFigures> levels;
    for (auto& [level, figures] : byLevel) {
        // A level is in the map only because a run put it there, so seeds is at least 1; wins may
        // be 0 and is tested before dividing.
        figures.hits /= figures.seeds;
        figures.lostAttempts /= figures.seeds;
        figures.timeToWin = figures.wins ? winTime[level] / figures.wins : 0;
        levels.push_back(figures);
    }
    return levels;
}

std::string FiguresCsv(const std::vector<LevelFigures>& levels) {
    // The header and the row below must keep the same column order.
    std::string csv = "level,reward,guards,seeds,first_attempt_win_rate,won_seeds,mean_time_to_win_s,"
                      "mean_hits,mean_lost_attempts\n";
    for (const LevelFigures& l : levels)
        csv += std::to_string(l.level) + "," + (l.reward ? "1" : "0") + "," + std::to_string(l.guards) + "," +
               std::to_string(l.seeds) + "," + Fixed(l.firstWinRate(), 2) + "," + std::to_string(l.wins) + "," +
               Fixed(l.timeToWin, 1) + "," + Fixed(l.hits, 2) + "," + Fixed(l.lostAttempts, 2) + "\n";
    return csv;
}

} // namespace umbra::difficulty
