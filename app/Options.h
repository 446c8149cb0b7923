#pragma once
// Command-line options of the umbra executable.
#include <optional>
#include <string>
#include <vector>

namespace umbra::app {

struct Options {
    std::string assetsDir; // empty: the packaged tree next to the executable
    std::string dataDir;   // empty: the player's data folder
    std::string settingsFile;
    std::string inputFile;  // replay script of timed touches
    std::string recordFile; // write the run's touches here as a replay script
    bool headless = false;
    bool noRender = false;        // run every frame without drawing or presenting it
    std::optional<long> frames;   // stop after this many frames
    std::optional<float> fixedDt; // none: measured frame time in a window, 1/60 s headless
    std::optional<unsigned> seed;
    std::optional<int> autoplay; // the built-in player plays until this many levels are won
    std::optional<int> width;    // window size from --size; none: the portrait default
    std::optional<int> height;
    std::string screenshot; // write the last frame here as PNG
    std::string scene;      // a scene file or resource path to open instead of the start-up scene
    std::string levelFile;  // a level map played straight from its text instead of the packaged levels
    std::string language;   // "en" or "zh": the start-up language; empty: the settings' or the player's
    bool log = false;
    bool help = false;
};

/// Parses the arguments; on a bad argument returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
/// The usage text printed by --help.
const char* Usage();

} // namespace umbra::app
