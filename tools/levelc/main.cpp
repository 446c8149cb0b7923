// umbra-levelc: compiles level maps (data/levels/*.txt) into the game's level templates.
//   umbra-levelc --out DIR [--table Level_Item.csv [--every-row]] MAP.txt...
//       checks every map, then writes DIR/<name>.json for each, or nothing
//   umbra-levelc --check [--table Level_Item.csv [--every-row]] MAP.txt...
//       checks only
// With --table, a map whose name a row's Prefab gives is checked against that row; with --every-row as
// well, a row with no map among those given is a problem too. A problem is printed as FILE:LINE: what,
// and the exit status is 1.
#include "tools/common/AtomicFile.h"
#include "tools/levelc/LevelTable.h"

#include "game/gameplay/LevelCompile.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bad maps and failed writes both end with this status; a wrong command line ends with UsageError,
// so a script can tell them apart.
constexpr int DataError = 1;
constexpr int UsageError = 2;

const char* UsageText = "usage: umbra-levelc --out DIR [--table Level_Item.csv [--every-row]] MAP.txt...\n"
                        "       umbra-levelc --check [--table Level_Item.csv [--every-row]] MAP.txt...\n";

int Usage(const std::string& problem) {
    std::cerr << "umbra-levelc: " << problem << "\n" << UsageText;
    return UsageError;
}

struct Options {
    bool write = false;
    fs::path outDir;
    fs::path table;
    bool everyRow = false;
    std::vector<fs::path> maps;
};

// Nothing when the arguments do not make a run; the reason is printed.
std::optional<Options> ReadOptions(const std::vector<std::string>& args, std::string& problem) {
    Options options;
    size_t i = 0;
    if (i < args.size() && args[i] == "--check") {
        ++i;
    } else if (i + 1 < args.size() && args[i] == "--out") {
        options.write = true;
        options.outDir = args[i + 1];
        i += 2;
    } else {
        problem = "give --out DIR or --check, then the maps";
        return std::nullopt;
    }
    if (i + 1 < args.size() && args[i] == "--table") {
        options.table = args[i + 1];
        i += 2;
        if (i < args.size() && args[i] == "--every-row") {
            options.everyRow = true;
            ++i;
        }
    }
    for (; i < args.size(); ++i)
        options.maps.emplace_back(args[i]);
    if (options.maps.empty()) {
        problem = "no map given";
        return std::nullopt;
    }
    return options;
}

struct Output {
    std::string name;
    std::string text;
};

void Report(const std::vector<levelmap::Problem>& problems) {
    for (const levelmap::Problem& problem : problems)
        std::cerr << problem.Text() << "\n";
}

// Reads, checks and keeps one map's template; problems go to stderr.
bool Compile(const fs::path& source, const levelc::LevelTable* table, std::vector<Output>& out) {
    std::ifstream in(source, std::ios::binary);
    if (!in || fs::is_directory(source)) {
        std::cerr << source.string() << ": cannot be read\n";
        return false;
    }
    std::string name = source.stem().string();
    std::optional<levelmap::RowNeeds> row;
    if (table) row = table->NeedsOf(name);
    levelmap::CompiledLevel compiled = levelmap::CompileLevel(in, source.string(), name, row);
    Report(compiled.problems);
    if (compiled.Ok()) out.push_back({name, compiled.level.dump(1) + "\n"});
    return compiled.Ok();
}

bool WriteAll(const fs::path& outDir, const std::vector<Output>& levels) {
    std::error_code error;
    fs::create_directories(outDir, error);
    for (const Output& level : levels) {
        fs::path target = outDir / (level.name + ".json");
        if (!umbra::tools::WriteFileAtomically(target,
                                               std::vector<uint8_t>(level.text.begin(), level.text.end()))) {
            std::cerr << "umbra-levelc: cannot write " << target.string() << "\n";
            return false;
        }
    }
    return true;
}

int Run(const Options& options) {
    std::optional<levelc::LevelTable> table;
    bool sound = true;
    if (!options.table.empty()) {
        table = levelc::ReadLevelTable(options.table);
        Report(table->problems);
        sound = table->problems.empty();
        if (options.everyRow) {
            std::set<std::string> names;
            for (const fs::path& map : options.maps)
                names.insert(map.stem().string());
            std::vector<levelmap::Problem> missing = table->RowsWithoutMap(names);
            Report(missing);
            sound = sound && missing.empty();
        }
    }
    std::vector<Output> levels;
    for (const fs::path& map : options.maps)
        sound = Compile(map, table ? &*table : nullptr, levels) && sound;
    if (!sound) return DataError;
    if (options.write && !WriteAll(options.outDir, levels)) return DataError;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << UsageText;
        return 0;
    }
    std::string problem;
    std::optional<Options> options = ReadOptions(args, problem);
    if (!options) return Usage(problem);
    return Run(*options);
}
