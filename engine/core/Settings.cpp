#include "engine/core/Settings.h"

#include "engine/core/Log.h"

#include <fstream>

namespace umbra {
namespace {

nlohmann::json& Values() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

template <class T>
T Read(const std::string& key, T defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        log::Error("Setting '" + key + "' has the wrong kind of value; the default is used");
        return defaultValue;
    }
}

std::string& Version() {
    static std::string version = UMBRA_VERSION;
    return version;
}

} // namespace

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        log::Error("Settings file '" + file.string() + "' cannot be read");
        return false;
    }
    nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        log::Error("Settings file '" + file.string() + "' is not a JSON object");
        return false;
    }
    for (auto& [key, value] : values.items()) Values()[key] = value;
    return true;
}

void Settings::Set(const std::string& key, nlohmann::json value) { Values()[key] = std::move(value); }
std::string Settings::GetString(const std::string& key, const std::string& d) { return Read<std::string>(key, d); }
int Settings::GetInt(const std::string& key, int d) { return Read<int>(key, d); }
double Settings::GetDouble(const std::string& key, double d) { return Read<double>(key, d); }
bool Settings::GetBool(const std::string& key, bool d) { return Read<bool>(key, d); }
void Settings::Clear() { Values() = nlohmann::json::object(); }

const std::string& AppVersion() { return Version(); }
void SetAppVersion(std::string version) { Version() = std::move(version); }

} // namespace umbra
