/*
 * Runs the game as a child process for each pair of level and seed and collects the attempts it
 * prints. PlaySeeds lists the pairs and starts worker threads; each worker keeps taking the next
 * pair and hands it to PlayOne, which prepares a profile folder, runs the game through the shell
 * and parses its output file. Workers meet only at an atomic counter and at the progress stream,
 * which has a lock; each result has a slot of its own.
 */
#include "tools/difficulty/SeedRuns.h"

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace umbra::difficulty {
namespace {

namespace fs = std::filesystem;

// Within single quotes the shell takes every character literally except the quote itself, which is
// written by closing, escaping and reopening: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Shell(const std::string& command) {
    // std::system returns a wait status, not an exit code, so it has to be unpacked; a shell that
    // did not exit normally gives -1.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A profile past the tutorial that starts at the level, as a player who reached it would have. Level 1
// is the tutorial itself, so its profile stays new.
bool PrepareProfile(const RunPlan& plan, const fs::path& dataDir, int32_t level) {
    std::error_code ignored;
    // Clears what an earlier run left in the same work folder, or the level would not start from a
    // fresh profile.
    fs::remove_all(dataDir, ignored);
    fs::create_directories(dataDir);
    if (level <= 1) return true;
    const std::string prefs = Quoted(plan.prefs.string()) + " --data-dir " + Quoted(dataDir.string()) + " set ";
    // Errors are appended, so the second command keeps the messages of the first.
    const std::string quiet = " >/dev/null 2>>" + Quoted((dataDir / "prefs.err").string());
    return Shell(prefs + "NewUserGuide bool false" + quiet) == 0 &&
           Shell(prefs + "CurrLevel int " + std::to_string(level) + quiet) == 0;
}

SeedRun PlayOne(const RunPlan& plan, int32_t level, uint32_t seed) {
    // Starts as a failure: if the profile cannot be prepared, the run comes back with exit code -1
    // and no attempts, and still counts as a seed in the tally.
    SeedRun run{level, seed, -1, {}};
    // Level and seed together name the folder, so games running at the same time never share a
    // profile.
    const fs::path dataDir = plan.workDir / ("level" + std::to_string(level) + "-seed" + std::to_string(seed));
    if (!PrepareProfile(plan, dataDir, level)) return run;
    const fs::path out = dataDir / "out.txt";
    const fs::path map = plan.mapDir / ("Level" + std::to_string(level) + ".txt");
    const std::string mapOption =
        !plan.mapDir.empty() && fs::exists(map) ? " --level " + Quoted(map.string()) : std::string();
    // One level to win: the game ends the run itself after three lost attempts in a row.
    run.exitCode = Shell(Quoted(plan.umbra.string()) +
                         " --headless --no-render --autoplay 1 --fixed-dt 0.0166667 --seed " +
                         std::to_string(seed) + " --data-dir " + Quoted(dataDir.string()) + mapOption + " >" +
                         Quoted(out.string()) + " 2>" + Quoted((dataDir / "err.txt").string()));
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (auto attempt = game::ParseAttemptLine(line)) run.attempts.push_back(*attempt);
    return run;
}

std::string Summary(const SeedRun& run) {
    std::ostringstream text;
    text << "level " << run.level << " seed " << run.seed << ": " << run.attempts.size() << " attempts, "
         << (run.exitCode == 0 ? "won" : "not won (exit " + std::to_string(run.exitCode) + ")");
    return text.str();
}

} // namespace

std::vector<SeedRun> PlaySeeds(const RunPlan& plan, std::ostream& progress) {
    struct Task {
        int32_t level;
        uint32_t seed;
    };
    std::vector<Task> tasks;
    for (int32_t level : plan.levels)
        for (uint32_t seed : plan.seeds)
            tasks.push_back({level, seed});
    // Later levels take longer; starting them first keeps the workers busy to the end.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) { return a.level > b.level; });

    // Sized before the threads start, so that no slot moves while workers write to theirs.
    std::vector<SeedRun> runs(tasks.size());
    std::atomic<size_t> next{0};
    std::mutex progressLock;
    auto work = [&] {
        // The atomic increment hands out each index once; a worker stops when its index is past
        // the end.
        for (size_t i; (i = next++) < tasks.size();) {
            runs[i] = PlayOne(plan, tasks[i].level, tasks[i].seed);
            // Taken only after the game has finished: the games overlap, the progress lines do
            // not.
            std::lock_guard lock(progressLock);
            progress << Summary(runs[i]) << '\n' << std::flush;
        }
    };
    std::vector<std::thread> workers;
    // Even a job count of 0 gets one worker, otherwise nothing would be played.
    for (int j = 0; j < std::max(1, plan.jobs); ++j)
        workers.emplace_back(work);
    // The workers use this function's locals by reference, so all must be done before the runs are
    // sorted and returned.
    for (std::thread& worker : workers)
        worker.join();
    // Undoes the latest-level-first task order, leaving the result ordered by level and then seed.
    std::sort(runs.begin(), runs.end(),
              [](const SeedRun& a, const SeedRun& b) { return std::pair(a.level, a.seed) < std::pair(b.level, b.seed); });
    return runs;
}

} // namespace umbra::difficulty
