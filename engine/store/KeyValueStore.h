#pragma once
// The engine's persistent key-value store: one SQLite file, one row per key holding a 32-bit integer, a
// 32-bit float or a string. Every write is committed before the call returns (WAL journal,
// synchronous=NORMAL: a write survives the process being killed at any moment). Checkpoints never run
// on their own, since one stalls the writing frame; the engine calls Checkpoint at calm moments.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace umbra {

/// The kind of value a key holds.
enum class ValueKind { Int, Float, String };

/// The name of a kind as stored and shown: "int", "float", "string".
std::string_view KindName(ValueKind kind);

/// One stored key with its value written as text (floats in their shortest exact form).
struct StoreEntry {
    std::string key;
    ValueKind kind;
    std::string value;
};

/// The outcome of an integrity check: sound, or the problem found.
struct StoreCheck {
    bool sound = false;
    std::string problem;
};

/// How Open treats a file it cannot use.
enum class DamagedFile {
    MoveAside, // rename it (with its journal files) to a new name, log an error and start a fresh store
    Refuse     // leave it alone and fail (for inspection tools)
};

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens (creating it and its folders if needed) the store file. A file that cannot be opened, is not
    /// a database, fails its integrity check or holds another layout is handled as `onDamage` says.
    /// Returns false, with an empty in-memory store in use, when no file could be used.
    bool Open(const std::filesystem::path& file, DamagedFile onDamage = DamagedFile::MoveAside);
    /// Opens an existing store file for reading only; never creates, moves or changes anything.
    bool OpenReadOnly(const std::filesystem::path& file);
    /// Replaces the current store by an empty one that lives in memory only.
    void OpenInMemory();
    /// Checkpoints and closes the file; an empty in-memory store is in use afterwards.
    void Close();

    /// The file in use; empty while the store lives in memory.
    const std::filesystem::path& File() const { return file_; }
    /// Why the last Open or OpenReadOnly failed.
    const std::string& OpenError() const { return openError_; }

    /// Tells whether the key holds a value of any kind.
    bool HasKey(std::string_view key);
    /// The key's integer; nothing when it is absent or holds another kind.
    std::optional<int32_t> GetInt(std::string_view key);
    /// The key's float; nothing when it is absent or holds another kind.
    std::optional<float> GetFloat(std::string_view key);
    /// The key's string; nothing when it is absent or holds another kind.
    std::optional<std::string> GetString(std::string_view key);
    /// The key's kind; nothing when it is absent.
    std::optional<ValueKind> GetKind(std::string_view key);
    /// The key with its kind and value as text, whatever the kind; nothing when it is absent.
    std::optional<StoreEntry> GetEntry(std::string_view key);

    /// Stores an integer (replacing a value of any kind); false, logged, when the write failed.
    bool SetInt(std::string_view key, int32_t value);
    /// Stores a float (replacing a value of any kind); false, logged, when the write failed.
    bool SetFloat(std::string_view key, float value);
    /// Stores a string (replacing a value of any kind); false, logged, when the write failed.
    bool SetString(std::string_view key, std::string_view value);
    /// Removes the key if present.
    bool DeleteKey(std::string_view key);
    /// Removes every key.
    bool DeleteAll();

    /// Every stored key in key order.
    std::vector<StoreEntry> List();
    /// Runs the full integrity and layout check on the store in use.
    StoreCheck Check();
    /// Tells whether the full check finds nothing wrong.
    bool IsSound() { return Check().sound; }
    /// Copies the journal into the file and empties it; false when another process kept it busy.
    bool Checkpoint();

    /// Checks a store file without opening it for writing or repairing anything (for tools).
    static StoreCheck CheckFile(const std::filesystem::path& file);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    /// How an attempt to open a file ended.
    struct Attempt {
        enum class Outcome { Opened, Busy, Unusable } outcome = Outcome::Opened;
        std::string problem;
    };

    enum class Medium { WritableFile, ReadOnlyFile, Memory };

    Attempt TryOpen(const std::filesystem::path& file, int flags, Medium medium);
    void OpenValidated(const std::filesystem::path& file, int flags, Medium medium);
    /// Records why the file cannot be used (logging it unless the caller reports it) and goes to memory.
    bool Refuse(const std::string& problem, const std::filesystem::path& file, DamagedFile onDamage);
    void CloseConnection();
    void PrepareStatements();
    bool Upsert(std::string_view key, ValueKind kind);
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    /// Leaves select_ on the key's row; the caller resets it.
    bool FindRow(std::string_view key);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::string openError_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
};

} // namespace umbra
