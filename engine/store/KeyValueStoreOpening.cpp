// Opening a store file in each of its ways (owned by the game, for a tool, read-only, in memory) and what
// each does with a file it cannot use.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/JournalReplay.h"
#include "engine/store/MoveAside.h"
#include "engine/store/StoreFailure.h"
#include "engine/store/StoreLayout.h"
#include "engine/store/StoreStatement.h"
#include "engine/store/StoreValue.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace umbra {
namespace {

/// "file:" URI that opens the file as immutable, every byte outside the plain ones percent-encoded.
std::string ImmutableUri(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(file).string()) {
        const bool plain = std::isalnum(c) != 0 || c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

/// Switches the file to the write-ahead journal. The switch needs the file to itself, and SQLite answers
/// "busy" at once, without waiting, where waiting could deadlock: two processes switching a new file at the
/// same moment. So it is tried again for as long as a busy file is waited for.
std::string SwitchToWriteAheadJournal(sqlite3* db) {
    constexpr int kRetryMs = 5;
    for (int waited = 0;; waited += kRetryMs) {
        try {
            const std::vector<std::string> mode =
                QueryColumn(db, "PRAGMA journal_mode = WAL", "choosing the journal");
            return mode.empty() ? std::string() : mode[0];
        } catch (const StoreFailure& failure) {
            if (failure.trouble != StoreFailure::Trouble::Busy || waited >= kBusyTimeoutMs) throw;
        }
        sqlite3_sleep(kRetryMs);
    }
}

void ConfigureJournal(sqlite3* db) {
    const std::vector<std::string> mode = QueryColumn(db, "PRAGMA journal_mode", "reading the journal mode");
    if ((mode.empty() || mode[0] != "wal") && SwitchToWriteAheadJournal(db) != "wal")
        log::Warning("Store: the file system refused the write-ahead journal; writes are slower");
    Execute(db, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0", "configuring the journal");
}

/// Makes the bytes the database of the connection, read-only.
void UseImage(sqlite3* db, const std::string& image) {
    if (image.empty()) return;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (bytes == nullptr) throw StoreFailure{StoreFailure::Trouble::Unavailable, "out of memory"};
    std::memcpy(bytes, image.data(), image.size());
    const auto size = static_cast<sqlite3_int64>(image.size());
    const int code = sqlite3_deserialize(db, "main", bytes, size, size,
                                         SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (code != SQLITE_OK) Fail(db, code, "reading the file with its journal");
}

bool HasJournalContent(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file.native() + "-wal", error);
    return !error && size > 0;
}

} // namespace

struct KeyValueStore::Attempt {
    bool opened = true;
    StoreFailure failure{StoreFailure::Trouble::Unavailable, {}};
};

bool KeyValueStore::Open(const std::filesystem::path& file, DamagedFile onDamage) {
    ReleaseFile();
    openError_.clear();
    kindWarned_.clear();
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return FallBack("cannot create its folder: " + error.message(), file, onDamage, false);
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return FallBack("the path is not a regular file", file, onDamage, false);
    if (onDamage == DamagedFile::Refuse) {
        const Attempt attempt =
            TryOpen(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Medium::WritableFile);
        return attempt.opened || FallBack(attempt.failure.problem, file, onDamage, false);
    }
    switch (claim_.Take(file.parent_path())) {
    case FolderClaim::Outcome::Held:
        break;
    case FolderClaim::Outcome::TakenElsewhere:
        return FallBack("another run of the game is using its folder", file, onDamage, true);
    case FolderClaim::Outcome::Unavailable:
        log::Warning("Store: " + claim_.Problem() +
                     "; a second run of the game on this folder would not be noticed");
        break;
    }
    return OpenOwned(file, onDamage);
}

bool KeyValueStore::OpenOwned(const std::filesystem::path& file, DamagedFile onDamage) {
    // SQLite would only say it is "unable to open database file".
    std::error_code error;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::exists(file, error) && access(folder.c_str(), W_OK) != 0)
        return FallBack("its folder cannot be written, so the file cannot be made", file, onDamage, false);
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    Attempt attempt = TryOpen(file, flags, Medium::WritableFile);
    if (attempt.opened) return true;
    if (attempt.failure.trouble != StoreFailure::Trouble::Damage)
        return FallBack(attempt.failure.problem, file, onDamage, true);

    std::string renameProblem;
    const std::optional<std::filesystem::path> aside = MoveAside(file, renameProblem);
    if (!aside)
        return FallBack(attempt.failure.problem + ", and it cannot be set aside: " + renameProblem, file,
                        onDamage, false);
    log::Error("Store file " + file.string() + " cannot be used (" + attempt.failure.problem +
               "); moved it to " + aside->string() + " and started a fresh store");
    attempt = TryOpen(file, flags, Medium::WritableFile);
    return attempt.opened || FallBack(attempt.failure.problem, file, onDamage, false);
}

bool KeyValueStore::OpenReadOnly(const std::filesystem::path& file) {
    ReleaseFile();
    openError_.clear();
    kindWarned_.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return FallBack("there is no store file", file, DamagedFile::Refuse, false);
    Attempt attempt = TryOpen(file, SQLITE_OPEN_READONLY, Medium::ReadOnlyFile);
    // In a folder nobody may write, SQLite cannot make the shared-memory file a reader of a WAL file
    // needs. With nothing in the journal the file alone holds everything, and can be read as it is;
    // otherwise the journal's last saves are laid over the file's pages in memory.
    if (!attempt.opened && attempt.failure.trouble == StoreFailure::Trouble::Unavailable)
        attempt =
            HasJournalContent(file)
                ? TryOpenReplayed(file)
                : TryOpen(ImmutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, Medium::ReadOnlyFile);
    if (attempt.opened) {
        file_ = file;
        return true;
    }
    return FallBack(attempt.failure.problem, file, DamagedFile::Refuse, false);
}

void KeyValueStore::OpenInMemory() {
    ReleaseFile();
    try {
        OpenValidated(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                      Medium::Memory);
    } catch (const StoreFailure& failure) {
        // Only exhausted memory gets here, and nothing can be stored then.
        log::Error("Store: cannot create a store in memory: " + failure.problem);
        CloseConnection();
    }
}

void KeyValueStore::Close() {
    if (!file_.empty() && db_ != nullptr) {
        SaveUnsavedBeforeLeaving();
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) !=
            SQLITE_OK)
            log::Warning(std::string("Store: checkpoint at close postponed: ") + sqlite3_errmsg(db_));
    }
    OpenInMemory();
}

bool KeyValueStore::FallBack(const std::string& problem, const std::filesystem::path& file,
                             DamagedFile onDamage, bool copyValues) {
    openError_ = "store file " + file.string() + ": " + problem;
    if (onDamage == DamagedFile::Refuse) {
        OpenInMemory();
        return false;
    }
    std::optional<int> copied;
    if (copyValues)
        copied = UseCopyInMemory(file);
    else
        OpenInMemory();
    const std::string values = copied
                                   ? "a copy of its " + Counted(static_cast<size_t>(*copied), "saved value")
                                   : std::string("an empty store");
    log::Error("Store file " + file.string() + " cannot be used for saving (" + problem +
               "): the game plays on with " + values + " in memory; progress of this run will not be saved");
    return false;
}

std::optional<int> KeyValueStore::UseCopyInMemory(const std::filesystem::path& file) {
    OpenInMemory();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    KeyValueStore source;
    if (!source.OpenReadOnly(file)) return std::nullopt;
    // The copy replaces the whole database in memory, so nothing may stay prepared on it meanwhile.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
    const bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
    sqlite3_backup_finish(backup);
    try {
        if (copied) {
            PrepareStatements();
            return QueryInt(db_, "SELECT count(*) FROM prefs", "counting the copied values");
        }
    } catch (const StoreFailure&) {
    }
    OpenInMemory();
    return std::nullopt;
}

KeyValueStore::Attempt KeyValueStore::TryOpen(const std::filesystem::path& file, int flags, Medium medium) {
    try {
        OpenValidated(file, flags, medium);
        file_ = file;
        return {};
    } catch (const StoreFailure& failure) {
        CloseConnection();
        return {false, failure};
    }
}

KeyValueStore::Attempt KeyValueStore::TryOpenReplayed(const std::filesystem::path& file) {
    const std::optional<std::string> image = ReplayJournal(file);
    if (!image) return {false, {StoreFailure::Trouble::Unavailable, "the file cannot be read"}};
    try {
        OpenValidated(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                      Medium::ReadOnlyFile, &*image);
        file_ = file;
        return {};
    } catch (const StoreFailure& failure) {
        CloseConnection();
        return {false, failure};
    }
}

void KeyValueStore::OpenValidated(const std::filesystem::path& file, int flags, Medium medium,
                                  const std::string* image) {
    const bool readOnly = medium == Medium::ReadOnlyFile;
    const int code = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) Fail(db_, code, "opening");
    if (image != nullptr) UseImage(db_, *image);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not write into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const StoreFailure notWritable{StoreFailure::Trouble::Unavailable,
                                   "the file cannot be opened for writing"};
    // SQLite opens a file it may not write for reading instead; reading it can then fail for want of the
    // journal files, with a message that would send a person looking for a missing file.
    const bool fellBackToReading = !readOnly && sqlite3_db_readonly(db_, "main") == 1;
    bool hasLayout = false;
    try {
        hasLayout = HasStoreLayout(db_);
        if (hasLayout) CheckIntegrity(db_);
    } catch (const StoreFailure& failure) {
        if (fellBackToReading && failure.trouble == StoreFailure::Trouble::Unavailable) throw notWritable;
        throw;
    }
    // Checked after the content: a sound file that cannot be written is no reason to set it aside.
    if (fellBackToReading) throw notWritable;
    if (medium == Medium::WritableFile) ConfigureJournal(db_);
    if (!hasLayout) {
        if (readOnly) throw StoreFailure{StoreFailure::Trouble::Unavailable, "the file holds no store"};
        CreateStoreLayout(db_);
    } else if (!readOnly) {
        UpgradeStoreLayout(db_);
    }
    if (!readOnly) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    PrepareStatements();
}

void KeyValueStore::PrepareStatements() {
    auto prepare = [this](Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        if (code != SQLITE_OK) Fail(db_, code, "preparing statements");
        statement.reset(raw);
    };
    prepare(select_, "SELECT kind, value FROM prefs WHERE key = ?1");
    prepare(upsert_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                     " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    prepare(delete_, "DELETE FROM prefs WHERE key = ?1");
}

void KeyValueStore::ReleaseFile() {
    SaveUnsavedBeforeLeaving();
    CloseConnection();
    claim_.Release();
}

void KeyValueStore::CloseConnection() {
    select_.reset();
    upsert_.reset();
    delete_.reset();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
}

} // namespace umbra
