// The settings file: any bytes as the file, then every key it holds read as each kind a setting can be
// asked for, as the game's readers would.
#include "engine/core/Settings.h"
#include "fuzz/FuzzSupport.h"

#include <nlohmann/json.hpp>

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
    for (const auto& [key, value] : keys.items()) {
        umbra::Settings::GetString(key);
        umbra::Settings::GetInt(key);
        umbra::Settings::GetDouble(key);
        umbra::Settings::GetBool(key);
    }
    return 0;
}
