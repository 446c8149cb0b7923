/*
 * Holds all settings in one process-wide JSON object that LoadFile and Set write to and the typed
 * getters read from. A later write to a key replaces the earlier one, so overrides must be set
 * after the file is loaded. A missing key gives the caller's default silently, while a value of
 * the wrong kind or range gives it with a logged error. The version string is kept beside the
 * settings, and both return to their initial state when the engine ends.
 */
#include "engine/core/Settings.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

namespace umbra {
namespace {

// A function-local static is built on first use, so code running during static initialisation can
// already reach it.
nlohmann::json& Values() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

template <class T> T Read(const std::string& key, T defaultValue) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    // The JSON library throws when the stored kind does not convert to T. The message names the
    // key but not the value, which may be a secret.
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        log::Error("Setting '" + key + "' has the wrong kind of value; the default is used");
        return defaultValue;
    }
}

// Whole numbers may be written as 8080 or 8080.0; a number that is not whole, or outside the range, is no
// port or time limit at all, and converting it would be undefined.
std::optional<int64_t> WholeNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (!value.is_number_float()) return std::nullopt;
    const double number = value.get<double>();
    // 8080.0 passes and 8080.5 fails the trunc test. The bound of 2^62 lies well inside int64_t,
    // so the cast below is defined.
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 0x1p62)
        return std::nullopt;
    return static_cast<int64_t>(number);
}

template <class T>
T Refused(const std::string& key, const nlohmann::json& value, const std::string& wanted, T defaultValue) {
    std::ostringstream text;
    text << "Setting '" << key << "' is " << value.dump() << ", not " << wanted << "; the default "
         << defaultValue << " is used";
    log::Error(text.str());
    return defaultValue;
}

std::string& Version() {
    static std::string version = UMBRA_VERSION;
    return version;
}

// Exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool settingsForgottenWhenTheEngineEnds =
    ProcessState::Register("the settings and the application version", ResetAt::End, [] {
        Settings::Clear();
        Version() = UMBRA_VERSION;
    });

} // namespace

bool Settings::LoadFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        log::Error("Settings file '" + file.string() + "' cannot be read: " +
                   (std::filesystem::exists(file, error) ? "it is not a regular file" : "it does not exist"));
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, which is what this test
    // catches.
    if (!in && !in.eof()) {
        log::Error("Settings file '" + file.string() + "' cannot be read");
        return false;
    }
    std::string problem;
    const auto values = ParseJsonText(text, problem);
    if (!values) {
        log::Error("Settings file '" + file.string() + "' cannot be read: " + problem);
        return false;
    }
    if (!values->is_object()) {
        log::Error("Settings file '" + file.string() + "' is not a JSON object");
        return false;
    }
    // Merges key by key: keys absent from this file keep their values. Every failure returns
    // before this point, so a rejected file changes nothing.
    for (auto& [key, value] : values->items())
        Values()[key] = value;
    return true;
}

void Settings::Set(const std::string& key, nlohmann::json value) {
    Values()[key] = std::move(value);
}
std::string Settings::GetString(const std::string& key, const std::string& d) {
    return Read<std::string>(key, d);
}
int Settings::GetInt(const std::string& key, int defaultValue, int min, int max) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    const auto number = WholeNumber(*it);
    // The range is compared in 64 bits before narrowing: with a maximum of 65535, 70000 is
    // refused, and a number too big for int cannot wrap into the range.
    if (number && *number >= min && *number <= max) return static_cast<int>(*number);
    return Refused(key, *it, "a whole number from " + std::to_string(min) + " to " + std::to_string(max),
                   defaultValue);
}

double Settings::GetDouble(const std::string& key, double defaultValue, double min, double max) {
    auto it = Values().find(key);
    if (it == Values().end()) return defaultValue;
    if (it->is_number()) {
        const double number = it->get<double>();
        // NaN fails both comparisons and so is refused like a number out of range.
        if (number >= min && number <= max) return number;
    }
    std::ostringstream wanted;
    wanted << "a number from " << min << " to " << max;
    return Refused(key, *it, wanted.str(), defaultValue);
}
bool Settings::GetBool(const std::string& key, bool d) {
    return Read<bool>(key, d);
}
void Settings::Clear() {
    Values() = nlohmann::json::object();
}

const std::string& AppVersion() {
    return Version();
}
void SetAppVersion(std::string version) {
    Version() = std::move(version);
}

} // namespace umbra
