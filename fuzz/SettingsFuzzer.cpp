// The settings file: any bytes as the file, then every key it holds read as each kind a setting can be
// asked for, as the game's readers would; a number read with a range lies in it.
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

// The widest ranges exercise the conversions; the narrow ones are those the game reads its port, time
// limit and advert durations with.
void ReadAsEveryKind(const std::string& key) {
    umbra::Settings::GetString(key);
    umbra::Settings::GetBool(key);
    umbra::Settings::GetInt(key, 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    const int port = umbra::Settings::GetInt(key, 0, 0, 65535);
    umbra::fuzz::Require(port >= 0 && port <= 65535, "an int setting lies in its range");
    const double wide = umbra::Settings::GetDouble(key, 0, -std::numeric_limits<double>::max(),
                                                   std::numeric_limits<double>::max());
    umbra::fuzz::Require(std::isfinite(wide), "a number setting is finite");
    const double seconds = umbra::Settings::GetDouble(key, 5, 0.01, 3600);
    umbra::fuzz::Require(seconds >= 0.01 && seconds <= 3600, "a number setting lies in its range");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    umbra::fuzz::PrepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = umbra::fuzz::AsText(data, size);
    umbra::Settings::Clear();
    if (!umbra::Settings::LoadFile(umbra::fuzz::WriteScratchFile("settings.json", text))) return 0;
    const nlohmann::json keys = nlohmann::json::parse(text, nullptr, false);
    umbra::fuzz::Require(keys.is_object(), "only a JSON object loads as settings");
    for (const auto& [key, value] : keys.items())
        ReadAsEveryKind(key);
    return 0;
}
