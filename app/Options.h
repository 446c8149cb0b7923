#pragma once
// Command-line options of the umbra executable.
#include <optional>
#include <string>
#include <vector>

namespace umbra::app {

struct Options {
    std::string assetsDir;   // empty: the packaged tree next to the executable
    std::string dataDir;     // empty: the player's data folder
    std::string settingsFile;
    std::string inputFile;   // replay script of timed touches
    bool headless = false;
    std::optional<long> frames; // stop after this many frames
    float fixedDt = 1.0f / 60.0f;
    std::optional<unsigned> seed;
    bool log = false;
    bool help = false;
};

/// Parses the arguments; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text printed by --help.
const char* Usage();

} // namespace umbra::app
