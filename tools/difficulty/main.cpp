// umbra-difficulty: the built-in player plays each level of a range on several seeds, from a fresh
// profile at that level, and the figures per level go to a CSV and a chart. See docs/levels.md.
#include "tools/common/AtomicFile.h"
#include "tools/difficulty/DifficultyChart.h"
#include "tools/difficulty/DifficultyTally.h"
#include "tools/difficulty/SeedRuns.h"

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using namespace umbra::difficulty;

namespace {

constexpr const char* kUsage =
    "usage: umbra-difficulty [--levels A-B] [--seeds A-B] [--jobs N] [--csv FILE] [--png FILE]\n"
    "                        [--maps DIR] [--table Level_Item.csv] [--work-dir DIR] [--keep]\n"
    "  --levels  the levels to play (one number or a range); every row of the level table by default\n"
    "  --seeds   the seeds each level is played on; 1-5 by default\n"
    "  --jobs    games played at once; half the cores by default\n"
    "  --csv, --png  where the figures go; difficulty.csv and difficulty.png by default\n"
    "  --maps    play the maps LevelN.txt found in DIR from their text (umbra --level), no rebuild needed\n"
    "  --table   the level table's CSV source, read for its reward levels (and the default range)\n"
    "  --work-dir  where the fresh profiles are made; a temporary folder, removed after, by default\n"
    "  --keep    keep the profiles and each game's output\n"
    "Exit 0 when every level was won on every seed, 1 when one was not, 2 for bad usage.\n";

// Reads "7" as 7 to 7 and "3-9" as 3 to 9. An empty side, as in "5-" or "-5", and a reversed range
// such as "9-3" give nothing.
std::optional<std::pair<int64_t, int64_t>> Range(const std::string& text) {
    const size_t dash = text.find('-');
    auto number = [](std::string_view digits) -> std::optional<int64_t> {
        int64_t value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // Requires the digits to fill the whole text, so "5x" is refused, as is a number too large
        // for 64 bits. The sign test matters for "3--5": the split is at the first dash, which
        // leaves "-5" as the second number.
        if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
        return value;
    };
    auto first = number(std::string_view(text).substr(0, dash));
    auto last = dash == std::string::npos ? first : number(std::string_view(text).substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    return std::pair(*first, *last);
}

// The game and the store tool are looked for beside this program, wherever it is started from.
// Where the link cannot be read, the current folder stands in.
fs::path OwnFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path() : self.parent_path();
}

int Fail(const std::string& problem) {
    std::cerr << "umbra-difficulty: " << problem << "\n" << kUsage;
    return 2;
}

} // namespace

// Reads the options, plays every seed, tallies, writes the CSV and the chart, and prints the CSV.
// Progress goes to stderr, so stdout carries the figures alone and can be piped. Files that cannot
// be written also give exit status 1.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Empty levels mean that none were asked for, and the range is then taken from the level
    // table; seeds have their default from the start.
    std::optional<std::pair<int64_t, int64_t>> levels, seeds = std::pair<int64_t, int64_t>(1, 5);
    // hardware_concurrency may answer 0 when the count is unknown, and half of a single core is 0
    // too; both become one job.
    int jobs = int(std::max(1u, std::thread::hardware_concurrency() / 2));
    fs::path csv = "difficulty.csv", png = "difficulty.png", table = UMBRA_SOURCE_DIR "/data/tables/Level_Item.csv";
    fs::path workDir, mapDir;
    bool keep = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help") return std::cout << kUsage, 0;
        if (option == "--keep") {
            keep = true;
            continue;
        }
        // Options without a value have been dealt with above, so whatever is left, known or not,
        // must be followed by one.
        if (i + 1 >= args.size()) return Fail(option + " needs a value");
        const std::string& value = args[++i];
        // The range is stored inside the condition. When it parses, the condition is false and
        // control runs down the chain to the last branch, which therefore has to except --levels
        // and --seeds from the unknown options.
        if (option == "--levels" && !(levels = Range(value))) return Fail("--levels " + value + " is not A or A-B");
        else if (option == "--seeds" && !(seeds = Range(value))) return Fail("--seeds " + value + " is not A or A-B");
        else if (option == "--jobs") {
            auto range = Range(value);
            // Range reads a single count as N to N, so unequal ends mean that a real range was
            // given; 0 is refused as well.
            if (!range || range->first < 1 || range->first != range->second) return Fail("--jobs " + value + " is not a count");
            jobs = int(range->first);
        } else if (option == "--csv") csv = value;
        else if (option == "--png") png = value;
        else if (option == "--table") table = value;
        else if (option == "--work-dir") workDir = value;
        else if (option == "--maps") mapDir = value;
        else if (option != "--levels" && option != "--seeds") return Fail("unknown option " + option);
    }
    // Read even when --levels is given, because the tally and the bar colours need the reward
    // flags.
    const std::map<int32_t, bool> reward = RewardLevels(table);
    if (!levels && reward.empty()) return Fail("no --levels and no level table at " + table.string());
    // The map is ordered by level, so its ends are the lowest and highest IDs. Numbers missing
    // between them are played as well.
    if (!levels) levels = std::pair<int64_t, int64_t>(reward.begin()->first, reward.rbegin()->first);
    // Keeps the levels and seeds within the 32-bit types they are cast to below, and bounds the
    // lists built from them.
    if (levels->second > 1000000 || seeds->second > 1000000) return Fail("a range that large is no report");

    RunPlan plan;
    plan.umbra = OwnFolder() / "umbra";
    plan.prefs = OwnFolder() / "umbra-prefs";
    const bool temporary = workDir.empty();
    // The process id keeps two reports running at the same time out of each other's folders.
    plan.workDir = temporary ? fs::temp_directory_path() / ("umbra-difficulty-" + std::to_string(getpid())) : workDir;
    for (int64_t level = levels->first; level <= levels->second; ++level)
        plan.levels.push_back(int32_t(level));
    for (int64_t seed = seeds->first; seed <= seeds->second; ++seed)
        plan.seeds.push_back(uint32_t(seed));
    plan.jobs = jobs;
    plan.mapDir = mapDir;

    const std::vector<SeedRun> runs = PlaySeeds(plan, std::cerr);
    // Only a folder this program chose is removed; one given with --work-dir stays even without
    // --keep. The attempts are already in memory, so nothing later needs the files.
    if (temporary && !keep) fs::remove_all(plan.workDir);
    const std::vector<LevelFigures> figures = TallyLevels(runs, reward);
    const std::string text = FiguresCsv(figures);
    // Written before the chart, so the figures are on disk even when the picture cannot be drawn.
    if (!umbra::tools::WriteFileAtomically(csv, std::vector<uint8_t>(text.begin(), text.end())))
        return std::cerr << "umbra-difficulty: cannot write " << csv << "\n", 1;
    std::string problem;
    const std::string subtitle = "levels " + std::to_string(levels->first) + "-" + std::to_string(levels->second) +
                                 ", seeds " + std::to_string(seeds->first) + "-" + std::to_string(seeds->second) +
                                 ", each level from a fresh profile; up to three attempts a seed";
    if (!WriteChart(figures, subtitle, UMBRA_CHART_FONT, png, problem))
        return std::cerr << "umbra-difficulty: " << problem << "\n", 1;
    std::cout << text;
    // One seed without a win is enough for status 1; the files and the printed figures are
    // complete by then.
    for (const LevelFigures& level : figures)
        if (level.wins < level.seeds) return 1;
    return 0;
}
