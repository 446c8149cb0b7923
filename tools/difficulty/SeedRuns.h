#pragma once
// Playing one level from a fresh profile, once per seed, each in a process of its own and several at a
// time, and keeping every attempt the built-in player printed.
#include "game/autoplay/AttemptReport.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace umbra::difficulty {

struct SeedRun {
    int32_t level = 0;
    uint32_t seed = 0;
    int exitCode = -1;                         // the game's: 0 once the level is won
    std::vector<game::AttemptOutcome> attempts; // in the order played
};

struct RunPlan {
    std::filesystem::path umbra, prefs; // the game and the store tool
    std::filesystem::path workDir;      // one fresh data folder per run is made under it
    std::filesystem::path mapDir;       // when set, a level's map found there is played from its text
    std::vector<int32_t> levels;
    std::vector<uint32_t> seeds;
    int jobs = 1;
};

/// Every level of the plan on every seed. Progress goes to `progress`, one line a finished run.
std::vector<SeedRun> PlaySeeds(const RunPlan& plan, std::ostream& progress);

} // namespace umbra::difficulty
