#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/JournalReplay.h"
#include "engine/store/MoveAside.h"
#include "engine/store/StoreFailure.h"
#include "engine/store/StoreLayout.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include <unistd.h>

namespace umbra {
namespace {

// Opening, reading and the last save at Close may wait this long for another process (the inspector
// tool, a second instance); writes during play never wait.
constexpr int kBusyTimeoutMs = 1000;
// SQLite turns a bound NaN into NULL, so a NaN float is kept as this text.
constexpr std::string_view kNaNText = "NaN";
// Room for the row's header and kind next to its key and value, within SQLite's length limit.
constexpr size_t kRowOverheadBytes = 64;
// Keys named in a log line.
constexpr size_t kKeysNamed = 10;
constexpr size_t kKeyBytesShown = 80;

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text != nullptr ? text : "",
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

std::optional<ValueKind> KindFromName(std::string_view name) {
    if (name == "int") return ValueKind::Int;
    if (name == "float") return ValueKind::Float;
    if (name == "string") return ValueKind::String;
    return std::nullopt;
}

float ColumnFloat(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT && ColumnText(statement, column) == kNaNText)
        return std::nanf("");
    return static_cast<float>(sqlite3_column_double(statement, column));
}

/// Resets a statement when the call that used it returns.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        if (statement_ == nullptr) return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

/// Lets no call made while it lives wait for another process's lock.
class NoWaiting {
public:
    explicit NoWaiting(sqlite3* db) : db_(db) { sqlite3_busy_timeout(db_, 0); }
    ~NoWaiting() { sqlite3_busy_timeout(db_, kBusyTimeoutMs); }
    NoWaiting(const NoWaiting&) = delete;
    NoWaiting& operator=(const NoWaiting&) = delete;

private:
    sqlite3* db_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

/// A write the file refuses for good, as opposed to one it may take later.
bool IsRefusal(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_TOOBIG || primary == SQLITE_CONSTRAINT || primary == SQLITE_MISUSE ||
           primary == SQLITE_RANGE;
}

std::string Counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string Shown(std::string_view key) {
    return key.size() <= kKeyBytesShown ? std::string(key) : std::string(key.substr(0, kKeyBytesShown)) + "…";
}

using StoredValue = std::variant<int32_t, float, std::string>;
using StoredView = std::variant<int32_t, float, std::string_view>;

/// The variants' alternatives follow ValueKind's order.
template <class Variant> ValueKind KindOf(const Variant& value) {
    return static_cast<ValueKind>(value.index());
}

std::string ValueText(const StoredValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return FloatText(*f);
    return std::get<std::string>(value);
}

size_t ValueBytes(const StoredView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return text->size();
    return sizeof(double);
}

std::optional<StoredValue> Held(const std::optional<StoredView>& view) {
    if (!view) return std::nullopt;
    if (const auto* text = std::get_if<std::string_view>(&*view)) return StoredValue(std::string(*text));
    if (const auto* i = std::get_if<int32_t>(&*view)) return StoredValue(*i);
    return StoredValue(std::get<float>(*view));
}

StoredView View(const StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return StoredView(std::string_view(*text));
    if (const auto* i = std::get_if<int32_t>(&value)) return StoredView(*i);
    return StoredView(std::get<float>(value));
}

/// The value of a row whose kind is in the given column and value in the next; nothing for an unknown kind.
std::optional<StoredValue> RowValue(sqlite3_stmt* row, int kindColumn) {
    const std::optional<ValueKind> kind = KindFromName(ColumnText(row, kindColumn));
    if (!kind) return std::nullopt;
    switch (*kind) {
    case ValueKind::Int:
        return StoredValue(static_cast<int32_t>(sqlite3_column_int(row, kindColumn + 1)));
    case ValueKind::Float:
        return StoredValue(ColumnFloat(row, kindColumn + 1));
    case ValueKind::String:
        return StoredValue(ColumnText(row, kindColumn + 1));
    }
    return std::nullopt;
}

int BindValue(sqlite3_stmt* statement, int index, const StoredView& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int(statement, index, *i);
    if (const auto* f = std::get_if<float>(&value))
        return std::isnan(*f) ? BindText(statement, index, kNaNText)
                              : sqlite3_bind_double(statement, index, static_cast<double>(*f));
    return BindText(statement, index, std::get<std::string_view>(value));
}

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

std::string_view KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    }
    return "?";
}

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore() {
    OpenInMemory();
}

KeyValueStore::~KeyValueStore() {
    ReleaseFile();
}

// ---- Opening ----------------------------------------------------------------------------------------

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

// ---- Reading -----------------------------------------------------------------------------------------

std::optional<KeyValueStore::Value> KeyValueStore::Find(std::string_view key) {
    if (!unsaved_.empty())
        if (const auto held = unsaved_.find(key); held != unsaved_.end()) return held->second;
    return FindInFile(key);
}

std::optional<KeyValueStore::Value> KeyValueStore::FindInFile(std::string_view key) {
    if (!select_ || BindText(select_.get(), 1, key) != SQLITE_OK) return std::nullopt;
    const ResetOnExit reset(select_.get());
    const int code = sqlite3_step(select_.get());
    if (code == SQLITE_ROW) return RowValue(select_.get(), 0);
    if (code != SQLITE_DONE)
        log::Error("Store: reading key " + Shown(key) + " failed: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

template <class T> std::optional<T> KeyValueStore::ReadAs(std::string_view key) {
    std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
    // The caller gets its default, as for an absent key; whoever looks into a lost setting needs to know
    // the key was there. Once per key, as some keys are read every frame.
    if (kindWarned_.insert(std::string(key)).second)
        log::Warning("Store: key " + Shown(key) + " holds kind " + std::string(KindName(KindOf(*value))) +
                     " but is read as kind " + std::string(KindName(KindOf(Value(T{})))) +
                     "; the stored value is ignored");
    return std::nullopt;
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Find(key).has_value();
}

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) {
    return ReadAs<int32_t>(key);
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) {
    return ReadAs<float>(key);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) {
    return ReadAs<std::string>(key);
}

std::optional<ValueKind> KeyValueStore::GetKind(std::string_view key) {
    const std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    return KindOf(*value);
}

std::optional<StoreEntry> KeyValueStore::GetEntry(std::string_view key) {
    const std::optional<Value> value = Find(key);
    if (!value) return std::nullopt;
    return StoreEntry{std::string(key), KindOf(*value), ValueText(*value)};
}

std::vector<StoreEntry> KeyValueStore::List() {
    std::map<std::string, Value, std::less<>> values;
    sqlite3_stmt* raw = nullptr;
    if (db_ != nullptr && sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &raw,
                                             nullptr) == SQLITE_OK) {
        const Statement statement(raw);
        while (sqlite3_step(raw) == SQLITE_ROW)
            if (std::optional<Value> value = RowValue(raw, 1))
                values.emplace(ColumnText(raw, 0), std::move(*value));
    }
    for (const auto& [key, change] : unsaved_) {
        if (change)
            values.insert_or_assign(key, *change);
        else
            values.erase(key);
    }
    std::vector<StoreEntry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values)
        entries.push_back({key, KindOf(value), ValueText(value)});
    return entries;
}

// ---- Writing -----------------------------------------------------------------------------------------

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Change(key, ValueView(value));
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    return Change(key, std::nullopt);
}

bool KeyValueStore::Change(std::string_view key, const std::optional<ValueView>& value) {
    if (db_ == nullptr) return false;
    const auto limit = static_cast<size_t>(sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, -1));
    const size_t bytes = key.size() + (value ? ValueBytes(*value) : 0);
    if (bytes + kRowOverheadBytes > limit) {
        log::Error("Store: key " + Shown(key) + " was not stored: key and value take " +
                   std::to_string(bytes) + " bytes, more than one row of the store holds (" +
                   std::to_string(limit) + ")");
        return false;
    }
    if (together_ > 0) {
        unsaved_.insert_or_assign(std::string(key), Held(value));
        return true;
    }
    // Held values go first, so the file never takes a newer value before an older one of another key.
    if (!unsaved_.empty()) {
        unsaved_.insert_or_assign(std::string(key), Held(value));
        return SaveUnsaved(false);
    }
    const int code = Apply(key, value);
    if (code == SQLITE_DONE) return true;
    if (IsRefusal(code)) {
        log::Error("Store: key " + Shown(key) + " was not stored: " + DescribeFailure(db_, code));
        return false;
    }
    WarnOfRefusedWrites(DescribeFailure(db_, code));
    unsaved_.insert_or_assign(std::string(key), Held(value));
    return false;
}

void KeyValueStore::WarnOfRefusedWrites(const std::string& why) {
    if (refusing_) return;
    refusing_ = true;
    log::Warning(
        "Store: " + file_.string() + " takes no writes now (" + why +
        "): values are kept in memory and written at the next chance; until then they are not saved");
}

void KeyValueStore::BeginWritesTogether() {
    ++together_;
}

bool KeyValueStore::EndWritesTogether() {
    if (together_ == 0 || --together_ > 0) return true;
    if (SaveUnsaved(false)) return true;
    WarnOfRefusedWrites(db_ != nullptr ? sqlite3_errmsg(db_) : "no store is open");
    return false;
}

int KeyValueStore::Apply(std::string_view key, const std::optional<ValueView>& value) {
    sqlite3_stmt* statement = value ? upsert_.get() : delete_.get();
    if (statement == nullptr) return SQLITE_MISUSE;
    const ResetOnExit reset(statement);
    int code = BindText(statement, 1, key);
    if (code == SQLITE_OK && value) code = BindText(statement, 2, KindName(KindOf(*value)));
    if (code == SQLITE_OK && value) code = BindValue(statement, 3, *value);
    if (code != SQLITE_OK) return code;
    const NoWaiting noWaiting(db_);
    return sqlite3_step(statement);
}

bool KeyValueStore::SaveUnsaved(bool waitForOthers) {
    if (unsaved_.empty()) return true;
    if (db_ == nullptr) return false;
    std::optional<NoWaiting> noWaiting;
    if (!waitForOthers) noWaiting.emplace(db_);
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    for (auto change = unsaved_.begin(); change != unsaved_.end();) {
        std::optional<ValueView> value;
        if (change->second) value = View(*change->second);
        const int code = Apply(change->first, value);
        if (IsRefusal(code)) {
            log::Error("Store: key " + Shown(change->first) +
                       " was not stored: " + DescribeFailure(db_, code));
            change = unsaved_.erase(change);
        } else if (code == SQLITE_DONE) {
            ++change;
        } else {
            if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (refusing_)
        log::Info("Store: " + Counted(unsaved_.size(), "value") + " kept in memory now saved in " +
                  file_.string());
    refusing_ = false;
    unsaved_.clear();
    return true;
}

void KeyValueStore::SaveUnsavedBeforeLeaving() {
    if (unsaved_.empty() || SaveUnsaved(true)) return;
    std::string keys;
    size_t named = 0;
    for (const auto& change : unsaved_) {
        if (named++ == kKeysNamed) {
            keys += ", …";
            break;
        }
        keys += (keys.empty() ? "" : ", ") + Shown(change.first);
    }
    log::Error("Store: " + Counted(unsaved_.size(), "value") + " could not be saved in " + file_.string() +
               "; lost: " + keys);
    unsaved_.clear();
    refusing_ = false;
}

bool KeyValueStore::DeleteAll() {
    if (db_ == nullptr) return false;
    const NoWaiting noWaiting(db_);
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log::Error(std::string("Store: deleting every key failed: ") + sqlite3_errmsg(db_));
        return false;
    }
    unsaved_.clear();
    refusing_ = false;
    return true;
}

// ---- Checks and checkpoints ----------------------------------------------------------------------------

StoreCheck KeyValueStore::Check() {
    if (db_ == nullptr) return {false, "no store is open"};
    try {
        if (!HasStoreLayout(db_)) return {false, "the file holds no store"};
        CheckIntegrity(db_);
        return {true, {}};
    } catch (const StoreFailure& failure) {
        return {false, failure.problem};
    }
}

bool KeyValueStore::Checkpoint() {
    if (db_ == nullptr || file_.empty()) return true;
    const bool saved = SaveUnsaved(false);
    const NoWaiting noWaiting(db_);
    const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK) return saved;
    log::Warning(std::string("Store: checkpoint postponed: ") + sqlite3_errmsg(db_));
    return false;
}

StoreCheck KeyValueStore::CheckFile(const std::filesystem::path& file) {
    KeyValueStore store;
    if (!store.OpenReadOnly(file)) return {false, store.OpenError()};
    return store.Check();
}

} // namespace umbra
