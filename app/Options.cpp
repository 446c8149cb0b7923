/*
 * Turns the command-line words into an Options value, or into one error message for the caller to
 * print above the usage text. A single pass reads the words left to right, and options that take a
 * value consume the word after them. Numbers and sizes go through strict parsers that refuse
 * trailing text. Once all words are read, combinations that contradict each other are refused, so
 * the order in which options are given does not matter to those checks.
 */
#include "app/Options.h"

#include <charconv>

namespace umbra::app {
namespace {

// The whole text must be the number: for "12x" from_chars stops at the x, ptr differs from end and
// the result is false, though out already holds 12. Empty text, a leading space or plus sign, and
// a value too large for T fail as well.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Larger than any screen, small enough that the renderer's textures stay within GPU limits.
constexpr int MaxWindowSide = 8192;

// Splits at the first x, so "720x1280" gives 720 and 1280, while "720x1280x2" fails because
// "1280x2" is not wholly a number. Width and height may be overwritten even when the result is
// false.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= MaxWindowSide && height <= MaxWindowSide;
}

} // namespace

const char* Usage() {
    return "Usage: umbra [options]\n"
           "  --assets DIR        packaged resource tree (default: assets/ next to the executable)\n"
           "  --data-dir DIR      where saves and the log go (default: the player's data folder)\n"
           "  --settings FILE     settings file (JSON object of keys such as timeService.host)\n"
           "  --size WxH          window size (default 720x1280, shrunk to fit a smaller screen)\n"
           "  --headless          no window: offscreen rendering, dummy audio, no waiting between frames\n"
           "  --no-render         run without drawing (simulation, interface and input unchanged)\n"
           "  --input FILE        play the timed touches of a replay script (it may name the last frame)\n"
           "  --record FILE       write the run's touches and last frame as a replay script\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --scene FILE        open this scene (a file or a resource path) instead of the start-up scene\n"
           "  --level MAP.txt     play this level map, read afresh for every attempt, instead of the built levels\n"
           "  --fixed-dt S        run every frame with a fixed time step of S seconds (headless default "
           "1/60)\n"
           "  --seed N            seed of the random numbers\n"
           "  --autoplay N        the built-in player plays from the stored profile until N levels are won\n"
           "  --language en|zh    start in English or Chinese (default: the player's last choice, else "
           "English)\n"
           "  --log               switch the game's debug log on\n"
           "  --help              this text\n";
}

// A repeated option overwrites its earlier value. Parsing goes on after --help, so a bad word
// behind it is still an error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value, so the loop's own increment then passes it: with --frames at
        // index 2 the value is 3 and the next option is read at 4. The word is taken as it stands,
        // even if it begins with dashes.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            // Points into args, which outlives the loop, so nothing is copied here.
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--no-render") {
            options.noRender = true;
        } else if (arg == "--assets" || arg == "--data-dir" || arg == "--settings" || arg == "--screenshot" ||
                   arg == "--scene" || arg == "--input" || arg == "--record" || arg == "--level") {
            // A null result means value() has already filled error. The chain below ends in
            // recordFile, so a name added to the condition above without its own arm would be
            // stored there.
            if (!(v = value())) return std::nullopt;
            // An empty string in these fields means the option was not given, so an explicit empty
            // value would otherwise pass unnoticed as the default.
            if (v->empty()) {
                error = arg + " needs a non-empty value";
                return std::nullopt;
            }
            (arg == "--assets"       ? options.assetsDir
             : arg == "--data-dir"   ? options.dataDir
             : arg == "--settings"   ? options.settingsFile
             : arg == "--screenshot" ? options.screenshot
             : arg == "--scene"      ? options.scene
             : arg == "--input"      ? options.inputFile
             : arg == "--level"      ? options.levelFile
                                     : options.recordFile) = *v;
        } else if (arg == "--size") {
            int width = 0, height = 0;
            if (!(v = value())) return std::nullopt;
            if (!ParseSize(*v, width, height)) {
                error = "--size takes WIDTHxHEIGHT in pixels, 1 to " + std::to_string(MaxWindowSide) +
                        " each, not '" + *v + "'";
                return std::nullopt;
            }
            // Width and height are set together; Run tests only the width before it reads both.
            options.width = width;
            options.height = height;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!(v = value())) return std::nullopt;
            // Zero is accepted here and refused only together with --screenshot.
            if (!ParseNumber(*v, frames) || frames < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--fixed-dt") {
            float dt = 0;
            if (!(v = value())) return std::nullopt;
            // Written as a negated range so that "nan", which from_chars accepts, is refused too:
            // each comparison with it is false. 1 is allowed, 0 is not.
            if (!ParseNumber(*v, dt) || !(dt > 0 && dt <= 1)) {
                error = "--fixed-dt takes seconds between 0 and 1, not '" + *v + "'";
                return std::nullopt;
            }
            options.fixedDt = dt;
        } else if (arg == "--seed") {
            unsigned seed = 0;
            if (!(v = value())) return std::nullopt;
            // No range check is needed: for an unsigned type from_chars does not accept a minus
            // sign, so "-1" fails to parse.
            if (!ParseNumber(*v, seed)) {
                error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (arg == "--autoplay") {
            int levels = 0;
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, levels) || levels < 1) {
                error = "--autoplay takes a whole number of levels to win, at least 1, not '" + *v + "'";
                return std::nullopt;
            }
            options.autoplay = levels;
        } else if (arg == "--language") {
            if (!(v = value())) return std::nullopt;
            if (*v != "en" && *v != "zh") {
                error = "--language takes en or zh, not '" + *v + "'";
                return std::nullopt;
            }
            options.language = *v;
        } else {
            // Stray words without dashes end here too, as does the joined form "--frames=10",
            // since names are compared whole.
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // An unset frames does not compare equal to 0, so a screenshot without --frames passes.
    if (!options.screenshot.empty() && options.frames == 0) {
        error = "--screenshot needs at least one frame, but --frames is 0";
        return std::nullopt;
    }
    if (!options.screenshot.empty() && options.noRender) {
        error = "--screenshot needs a drawn frame, but --no-render draws none";
        return std::nullopt;
    }
    if (options.autoplay && !options.inputFile.empty()) {
        error = "--autoplay and --input both give the touches; choose one";
        return std::nullopt;
    }
    return options;
}

} // namespace umbra::app
