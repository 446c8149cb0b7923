#pragma once
// What each level cost the built-in player over its seeds, and the CSV it is written as.
#include "tools/difficulty/SeedRuns.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace umbra::difficulty {

struct LevelFigures {
    int32_t level = 0;
    int32_t guards = 0;
    bool reward = false;
    int seeds = 0;
    int firstWins = 0;        // seeds whose first attempt won
    int wins = 0;             // seeds that won at all (within three attempts)
    double timeToWin = 0;     // mean over the won seeds of the play time up to the win, lost attempts included
    double hits = 0;          // mean over the seeds of the hits taken in all their attempts
    double lostAttempts = 0;  // mean over the seeds of the attempts lost
    double firstWinRate() const { return seeds ? double(firstWins) / seeds : 0; }
};

/// The levels the level table marks as reward levels, read from its CSV source; empty when unreadable.
std::map<int32_t, bool> RewardLevels(const std::filesystem::path& levelTable);

/// One row per level of the runs, in level order.
std::vector<LevelFigures> TallyLevels(const std::vector<SeedRun>& runs, const std::map<int32_t, bool>& reward);

std::string FiguresCsv(const std::vector<LevelFigures>& levels);

} // namespace umbra::difficulty
