// umbra-levelc: compiles level maps (data/levels/*.txt) into the game's level templates.
//   umbra-levelc --out DIR MAP.txt...   checks every map, then writes DIR/<name>.json for each, or nothing
//   umbra-levelc --check MAP.txt...     checks only
// A problem is printed as FILE:LINE: what, and the exit status is 1.
#include "tools/common/AtomicFile.h"
#include "tools/levelc/LevelCheck.h"
#include "tools/levelc/LevelTemplate.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bad maps and failed writes both end with this status; a wrong command line ends with UsageError,
// so a script can tell them apart.
constexpr int DataError = 1;
constexpr int UsageError = 2;

const char* UsageText = "usage: umbra-levelc --out DIR MAP.txt...\n"
                        "       umbra-levelc --check MAP.txt...\n";

int Usage(const std::string& problem) {
    std::cerr << "umbra-levelc: " << problem << "\n" << UsageText;
    return UsageError;
}

struct CompiledLevel {
    std::string name;
    std::string text;
};

// Reads, checks and writes out one map; problems go to stderr.
bool Compile(const fs::path& source, std::vector<CompiledLevel>& out) {
    std::ifstream in(source);
    // On some platforms a folder opens as a stream without an error, so it is ruled out
    // explicitly.
    if (!in || fs::is_directory(source)) {
        std::cerr << source.string() << ": cannot be read\n";
        return false;
    }
    levelc::ParsedLevel parsed = levelc::ParseLevel(in, source.string(), source.stem().string());
    if (parsed.Ok()) {
        // The same merged obstacles go to the check and to the template, so what was checked is
        // what gets written.
        auto obstacles = levelc::MergeObstacles(parsed.map);
        parsed.problems = levelc::CheckLevel(parsed.map, obstacles, source.string());
        // CheckLevel's list has just replaced the parser's, so this second test is about the
        // check. A level joins the output only after passing both.
        if (parsed.Ok())
            out.push_back({parsed.map.name, levelc::LevelTemplate(parsed.map, obstacles).dump(1) + "\n"});
    }
    for (const levelc::Problem& problem : parsed.problems)
        std::cerr << problem.Text() << "\n";
    return parsed.Ok();
}

// Stops at the first file that cannot be written; files written before it stay in place.
bool WriteAll(const fs::path& outDir, const std::vector<CompiledLevel>& levels) {
    std::error_code error;
    fs::create_directories(outDir, error);
    for (const CompiledLevel& level : levels) {
        fs::path target = outDir / (level.name + ".json");
        if (!umbra::tools::WriteFileAtomically(target,
                                               std::vector<uint8_t>(level.text.begin(), level.text.end()))) {
            std::cerr << "umbra-levelc: cannot write " << target.string() << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << UsageText;
        return 0;
    }
    bool checkOnly = !args.empty() && args[0] == "--check";
    bool write = args.size() >= 2 && args[0] == "--out";
    if (!checkOnly && !write) return Usage("give --out DIR or --check, then the maps");
    // Index of the first map: 1 in "--check a.txt", 2 in "--out DIR a.txt".
    size_t first = checkOnly ? 1 : 2;
    if (args.size() <= first) return Usage("no map given");
    std::vector<CompiledLevel> levels;
    bool sound = true;
    // Compile stands left of && so that it runs for every map even after one has failed. With the
    // operands swapped, the first bad map would hide the problems of the rest.
    for (size_t i = first; i < args.size(); ++i)
        sound = Compile(args[i], levels) && sound;
    // Writing waits until all maps have passed, so one bad map leaves the output folder untouched.
    if (!sound) return DataError;
    if (write && !WriteAll(args[1], levels)) return DataError;
    return 0;
}
