#pragma once
// The engine's persistent key-value store: one SQLite file, one row per key holding a 32-bit integer, a
// 32-bit float or a string. Every write is committed before the call returns (WAL journal,
// synchronous=NORMAL: a write survives the process being killed at any moment). Checkpoints never run
// on their own, since one stalls the writing frame; the engine calls Checkpoint at calm moments.
//
// A write never waits for another process: when the file does not take it at once (another process holds
// the write lock, the disk is full, an I/O error), the value is kept in memory, reads see it, and the store
// tries again at every later write, at Checkpoint and at Close; the first such failure and the eventual
// save are logged, and values still unsaved at Close are named in an error.
#include "engine/store/FolderClaim.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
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
    // For the game, which owns its save for the whole run: Open claims the folder (a second run on the same
    // folder plays on a copy in memory), renames a file proven damaged (with its journal files) to a new
    // name and starts a fresh store, and when a sound file cannot be written plays on with a copy of its
    // values in memory. Every such case is logged as an error saying that progress will not be saved.
    MoveAside,
    // For tools: leave the file alone, fail, and say why in OpenError.
    Refuse
};

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens (creating it and its folders if needed) the store file, handling a file it cannot use as
    /// `onDamage` says. Returns false, with a store in memory in use, when the file is not used.
    bool Open(const std::filesystem::path& file, DamagedFile onDamage = DamagedFile::MoveAside);
    /// Opens an existing store file for reading only; never creates, moves or changes anything.
    bool OpenReadOnly(const std::filesystem::path& file);
    /// Replaces the current store by an empty one that lives in memory only.
    void OpenInMemory();
    /// Saves values still held in memory, checkpoints and closes the file; an empty in-memory store is in
    /// use afterwards.
    void Close();

    /// The file in use; empty while the store lives in memory.
    const std::filesystem::path& File() const { return file_; }
    /// Why the last Open or OpenReadOnly did not use the file.
    const std::string& OpenError() const { return openError_; }
    /// How many written keys the file has not taken yet (their values live in memory meanwhile).
    size_t UnsavedCount() const { return unsaved_.size(); }

    /// Tells whether the key holds a value of any kind.
    bool HasKey(std::string_view key);
    /// The key's integer; nothing when it is absent or holds another kind (logged once per key).
    std::optional<int32_t> GetInt(std::string_view key);
    /// The key's float; nothing when it is absent or holds another kind (logged once per key).
    std::optional<float> GetFloat(std::string_view key);
    /// The key's string; nothing when it is absent or holds another kind (logged once per key).
    std::optional<std::string> GetString(std::string_view key);
    /// The key's kind; nothing when it is absent.
    std::optional<ValueKind> GetKind(std::string_view key);
    /// The key with its kind and value as text, whatever the kind; nothing when it is absent.
    std::optional<StoreEntry> GetEntry(std::string_view key);

    /// Stores an integer (replacing a value of any kind); true once the file holds it.
    bool SetInt(std::string_view key, int32_t value);
    /// Stores a float (replacing a value of any kind); true once the file holds it.
    bool SetFloat(std::string_view key, float value);
    /// Stores a string (replacing a value of any kind); true once the file holds it. A key and value too
    /// large for the file are refused (logged) and change nothing.
    bool SetString(std::string_view key, std::string_view value);
    /// Removes the key if present; true once the file no longer holds it.
    bool DeleteKey(std::string_view key);
    /// Removes every key, held ones included; false (logged) when the file did not take it.
    bool DeleteAll();
    /// Holds every write from here to the matching EndWritesTogether and then gives them to the file in
    /// one transaction, so that a kill in between leaves all of them or none. Pairs nest; meanwhile the
    /// setters return true once the value is held, and reads see it.
    void BeginWritesTogether();
    /// Ends the innermost pair; at the outermost, true once the file holds every write of the pairs
    /// (else they stay held together, as a write the file does not take, and are tried again later).
    bool EndWritesTogether();

    /// Every stored key in key order.
    std::vector<StoreEntry> List();
    /// Runs the full integrity and layout check on the store in use.
    StoreCheck Check();
    /// Tells whether the full check finds nothing wrong.
    bool IsSound() { return Check().sound; }
    /// Saves values held in memory and copies the journal into the file, without waiting for other
    /// processes; false when something stays for later.
    bool Checkpoint();

    /// Checks a store file without opening it for writing or repairing anything (for tools).
    static StoreCheck CheckFile(const std::filesystem::path& file);

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    using Value = std::variant<int32_t, float, std::string>;
    using ValueView = std::variant<int32_t, float, std::string_view>;
    /// A written key the file has not taken yet: its value, or nothing for a deletion.
    using Unsaved = std::map<std::string, std::optional<Value>, std::less<>>;

    enum class Medium { WritableFile, ReadOnlyFile, Memory };

    /// How an attempt to open a file ended: opened, or the failure.
    struct Attempt;

    Attempt TryOpen(const std::filesystem::path& file, int flags, Medium medium);
    /// Opens, read-only and in memory, the file with its journal's committed saves laid over it.
    Attempt TryOpenReplayed(const std::filesystem::path& file);
    /// Opens the file (or, given an image, those bytes in memory) and checks that it is a sound store.
    void OpenValidated(const std::filesystem::path& file, int flags, Medium medium,
                       const std::string* image = nullptr);
    bool OpenOwned(const std::filesystem::path& file, DamagedFile onDamage);
    /// Puts a store in memory in use instead of the file, logging why for the game.
    bool FallBack(const std::string& problem, const std::filesystem::path& file, DamagedFile onDamage,
                  bool copyValues);
    /// Puts in use a store in memory holding a copy of the file's values; how many, or nothing when the
    /// file could not be read.
    std::optional<int> UseCopyInMemory(const std::filesystem::path& file);
    /// Saves or reports the values held for the file in use, then lets the file go.
    void ReleaseFile();
    void CloseConnection();
    void PrepareStatements();

    std::optional<Value> Find(std::string_view key);
    std::optional<Value> FindInFile(std::string_view key);
    template <class T> std::optional<T> ReadAs(std::string_view key);

    /// Writes the value (nothing: deletes the key) or holds it in memory when the file does not take it.
    bool Change(std::string_view key, const std::optional<ValueView>& value);
    /// Binds and runs one write; SQLite's result code.
    int Apply(std::string_view key, const std::optional<ValueView>& value);
    /// Says once for a spell of refused writes that values are held in memory.
    void WarnOfRefusedWrites(const std::string& why);
    /// Writes every held value in one transaction; true when none is left.
    bool SaveUnsaved(bool waitForOthers);
    void SaveUnsavedBeforeLeaving();

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::string openError_;
    FolderClaim claim_;
    Unsaved unsaved_;
    /// Writes are held for EndWritesTogether while this is above 0.
    int together_ = 0;
    /// The file did not take a write and the values held since have not been saved yet.
    bool refusing_ = false;
    std::set<std::string, std::less<>> kindWarned_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
};

} // namespace umbra
