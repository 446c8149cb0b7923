#pragma once
// Settings that come from outside the code (service hosts, keys, folders): a JSON file of flat keys,
// with command-line overrides on top. Secrets read from here are never logged.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace umbra {

class Settings {
public:
    /// Reads a settings file (a JSON object); false with a logged error when it cannot be read (missing,
    /// a folder, not JSON).
    static bool LoadFile(const std::filesystem::path& file);
    /// Overrides one key (from the command line).
    static void Set(const std::string& key, nlohmann::json value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    /// A whole number from min to max; any other value is refused with a logged error and gives the default.
    static int GetInt(const std::string& key, int defaultValue, int min, int max);
    /// A finite number from min to max; any other value is refused with a logged error and gives the default.
    static double GetDouble(const std::string& key, double defaultValue, double min, double max);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    /// Forgets every setting (tests).
    static void Clear();
};

/// The application's version string, as stored with its first start time.
const std::string& AppVersion();
/// Replaces the version string (tests of version-dependent behaviour).
void SetAppVersion(std::string version);

} // namespace umbra
