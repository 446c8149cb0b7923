#pragma once
// Settings that come from outside the code (service hosts, keys, folders): a JSON file of flat keys,
// with command-line overrides on top. Secrets read from here are never logged.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace umbra {

class Settings {
public:
    /// Reads a settings file (a JSON object); false with a logged error when it cannot be read.
    static bool LoadFile(const std::filesystem::path& file);
    /// Overrides one key (from the command line).
    static void Set(const std::string& key, nlohmann::json value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static int GetInt(const std::string& key, int defaultValue = 0);
    static double GetDouble(const std::string& key, double defaultValue = 0);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    /// Forgets every setting (tests).
    static void Clear();
};

/// The application's version string, as stored with its first start time.
const std::string& AppVersion();
/// Replaces the version string (tests of version-dependent behaviour).
void SetAppVersion(std::string version);

} // namespace umbra
