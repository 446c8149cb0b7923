#include "app/Options.h"

#include <charconv>

namespace umbra::app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

const char* Usage() {
    return "Usage: umbra [options]\n"
           "  --assets DIR      packaged resource tree (default: assets/ next to the executable)\n"
           "  --data-dir DIR    where saves and the log go (default: the player's data folder)\n"
           "  --settings FILE   settings file (JSON object of keys such as timeService.host)\n"
           "  --headless        no window: offscreen rendering, dummy audio\n"
           "  --input FILE      play the timed touches of a replay script\n"
           "  --frames N        stop after N frames\n"
           "  --fixed-dt S      run every frame with a fixed time step of S seconds (default 1/60)\n"
           "  --seed N          seed of the random numbers\n"
           "  --log             switch the game's debug log on\n"
           "  --help            this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--assets" || arg == "--data-dir" || arg == "--settings" || arg == "--input") {
            if (!(v = value())) return std::nullopt;
            (arg == "--assets"     ? options.assetsDir
             : arg == "--data-dir" ? options.dataDir
             : arg == "--settings" ? options.settingsFile
                                   : options.inputFile) = *v;
        } else if (arg == "--frames") {
            long frames = 0;
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, frames) || frames < 0) {
                error = "--frames takes a whole number of frames, not '" + *v + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (arg == "--fixed-dt") {
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, options.fixedDt) || !(options.fixedDt > 0 && options.fixedDt <= 1)) {
                error = "--fixed-dt takes seconds between 0 and 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            unsigned seed = 0;
            if (!(v = value())) return std::nullopt;
            if (!ParseNumber(*v, seed)) {
                error = "--seed takes a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace umbra::app
