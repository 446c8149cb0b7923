#pragma once
// The process-wide store the game reads and writes. Until the application opens its file (at start-up,
// from its data folder) it is an empty store in memory, so code and tests that do not care about
// persistence always find a clean, working store.
#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace umbra {

class Prefs {
public:
    /// The store file's name inside the data folder.
    static constexpr const char* kFileName = "prefs.db";

    /// Opens <dataDir>/prefs.db as the current store; false when it fell back to memory (logged).
    static bool Open(const std::filesystem::path& dataDir, DamagedFile onDamage = DamagedFile::MoveAside);
    /// Makes an empty in-memory store current (tests start from here).
    static void OpenInMemory();
    /// Checkpoints and closes the file; an empty in-memory store is current afterwards.
    static void Close();
    /// The current store, for callers that need more than the typed accessors.
    static KeyValueStore& Store();

    /// Tells whether the key holds a value.
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    /// The key's integer; nothing when absent or of another kind.
    static std::optional<int32_t> GetInt(std::string_view key) { return Store().GetInt(key); }
    /// The key's float; nothing when absent or of another kind.
    static std::optional<float> GetFloat(std::string_view key) { return Store().GetFloat(key); }
    /// The key's string; nothing when absent or of another kind.
    static std::optional<std::string> GetString(std::string_view key) { return Store().GetString(key); }
    /// Writes an integer through to the file.
    static bool SetInt(std::string_view key, int32_t value) { return Store().SetInt(key, value); }
    /// Writes a float through to the file.
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    /// Writes a string through to the file.
    static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
    /// Removes the key.
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    /// Copies the journal into the file; PrefsCheckpoint calls it at the engine's calm moments.
    static bool Checkpoint() { return Store().Checkpoint(); }
};

} // namespace umbra
