#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/MoveAside.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace umbra {
namespace {

// "Umbr": tells our store files from other SQLite files.
constexpr int kApplicationId = 0x556D6272;
constexpr int kLayoutVersion = 1;
// Another process (the inspector tool, a second instance) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 1000;
const std::string kCreateLayout =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = " +
    std::to_string(kApplicationId) + "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";";
// SQLite turns a bound NaN into NULL, so a NaN float is kept as this text.
constexpr std::string_view kNaNText = "NaN";

/// A failure while opening: whether another process holds the file (so it must be left alone), and why.
struct OpenFailure {
    bool busy;
    std::string problem;
};

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing) {
    const char* detail = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw OpenFailure{IsBusy(code), std::string(doing) + ": " + detail};
}

void Execute(sqlite3* db, const char* sql, std::string_view doing) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail(db, code, doing);
}

/// Every row of the first column of a query, as text.
std::vector<std::string> QueryColumn(sqlite3* db, const char* sql, std::string_view doing) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) Fail(db, code, doing);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::vector<std::string> rows;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text != nullptr ? text : "");
    }
    if (code != SQLITE_DONE) Fail(db, code, doing);
    return rows;
}

int QueryInt(sqlite3* db, const char* sql, std::string_view doing) {
    const std::vector<std::string> rows = QueryColumn(db, sql, doing);
    int value = 0;
    if (!rows.empty()) std::from_chars(rows[0].data(), rows[0].data() + rows[0].size(), value);
    return value;
}

/// Tells a fresh file (no tables yet) from ours; throws for a file with another layout.
bool CheckLayout(sqlite3* db) {
    const int applicationId = QueryInt(db, "PRAGMA application_id", "reading the file header");
    const int version = QueryInt(db, "PRAGMA user_version", "reading the file header");
    const int tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema", "reading the schema");
    if (applicationId == 0 && version == 0 && tables == 0) return false;
    if (applicationId != kApplicationId) throw OpenFailure{false, "the file belongs to another application"};
    if (version != kLayoutVersion)
        throw OpenFailure{false, "the file has layout version " + std::to_string(version)};
    const std::vector<std::string> columns =
        QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')", "reading the schema");
    if (columns != std::vector<std::string>{"key", "kind", "value"})
        throw OpenFailure{false, "the file has no table of the expected layout"};
    return true;
}

/// Throws unless the integrity check answers "ok".
void CheckIntegrity(sqlite3* db, const char* pragma) {
    const std::vector<std::string> rows = QueryColumn(db, pragma, "checking integrity");
    if (rows.size() == 1 && rows[0] == "ok") return;
    std::string problem = "integrity check failed";
    for (size_t i = 0; i < rows.size() && i < 3; ++i) problem += (i == 0 ? ": " : "; ") + rows[i];
    throw OpenFailure{false, problem};
}

void ConfigureJournal(sqlite3* db) {
    const std::vector<std::string> mode = QueryColumn(db, "PRAGMA journal_mode = WAL", "choosing the journal");
    if (mode.empty() || mode[0] != "wal")
        log::Warning("Store: the file system refused the write-ahead journal; writes are slower");
    Execute(db, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0", "configuring the journal");
}

std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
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

std::string ValueText(sqlite3_stmt* statement, ValueKind kind, int column) {
    switch (kind) {
    case ValueKind::Int: return std::to_string(sqlite3_column_int(statement, column));
    case ValueKind::Float: return FloatText(ColumnFloat(statement, column));
    case ValueKind::String: return ColumnText(statement, column);
    }
    return {};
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

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

} // namespace

std::string_view KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    }
    return "?";
}

void KeyValueStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

KeyValueStore::KeyValueStore() { OpenInMemory(); }

KeyValueStore::~KeyValueStore() { CloseConnection(); }

bool KeyValueStore::Open(const std::filesystem::path& file, DamagedFile onDamage) {
    CloseConnection();
    openError_.clear();
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return Refuse("cannot create its folder: " + error.message(), file, onDamage);
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return Refuse("the path is not a regular file", file, onDamage);

    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    Attempt attempt = TryOpen(file, flags, Medium::WritableFile);
    if (attempt.outcome == Attempt::Outcome::Opened) return true;
    if (attempt.outcome == Attempt::Outcome::Busy || onDamage == DamagedFile::Refuse)
        return Refuse(attempt.problem, file, onDamage);

    std::string renameProblem;
    const std::optional<std::filesystem::path> aside = MoveAside(file, renameProblem);
    if (!aside) return Refuse(attempt.problem + "; " + renameProblem, file, onDamage);
    log::Error("Store file " + file.string() + " cannot be used (" + attempt.problem + "); moved it to " +
               aside->string() + " and started a fresh store");
    attempt = TryOpen(file, flags, Medium::WritableFile);
    if (attempt.outcome == Attempt::Outcome::Opened) return true;
    return Refuse(attempt.problem, file, onDamage);
}

bool KeyValueStore::OpenReadOnly(const std::filesystem::path& file) {
    CloseConnection();
    openError_.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Refuse("there is no store file", file, DamagedFile::Refuse);
    const Attempt attempt = TryOpen(file, SQLITE_OPEN_READONLY, Medium::ReadOnlyFile);
    if (attempt.outcome == Attempt::Outcome::Opened) return true;
    return Refuse(attempt.problem, file, DamagedFile::Refuse);
}

void KeyValueStore::OpenInMemory() {
    CloseConnection();
    try {
        OpenValidated(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, Medium::Memory);
    } catch (const OpenFailure& failure) {
        // Only exhausted memory gets here, and nothing can be stored then.
        log::Error("Store: cannot create a store in memory: " + failure.problem);
        CloseConnection();
    }
}

void KeyValueStore::Close() {
    if (!file_.empty()) Checkpoint();
    OpenInMemory();
}

bool KeyValueStore::Refuse(const std::string& problem, const std::filesystem::path& file, DamagedFile onDamage) {
    openError_ = "store file " + file.string() + ": " + problem;
    if (onDamage == DamagedFile::MoveAside)
        log::Error("Store file " + file.string() + " cannot be used (" + problem +
                   "); values will not be kept after this run");
    OpenInMemory();
    return false;
}

KeyValueStore::Attempt KeyValueStore::TryOpen(const std::filesystem::path& file, int flags, Medium medium) {
    try {
        OpenValidated(file, flags, medium);
        file_ = file;
        return {};
    } catch (const OpenFailure& failure) {
        CloseConnection();
        return {failure.busy ? Attempt::Outcome::Busy : Attempt::Outcome::Unusable, failure.problem};
    }
}

void KeyValueStore::OpenValidated(const std::filesystem::path& file, int flags, Medium medium) {
    const bool readOnly = medium == Medium::ReadOnlyFile;
    const int code = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) Fail(db_, code, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not write into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) throw OpenFailure{false, "the file is read-only"};
    const bool hasLayout = CheckLayout(db_);
    if (hasLayout) CheckIntegrity(db_, "PRAGMA quick_check");
    if (medium == Medium::WritableFile) ConfigureJournal(db_);
    if (!hasLayout) {
        if (readOnly) throw OpenFailure{false, "the file holds no store"};
        Execute(db_, kCreateLayout.c_str(), "creating the store");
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

void KeyValueStore::CloseConnection() {
    select_.reset();
    upsert_.reset();
    delete_.reset();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
    file_.clear();
}

bool KeyValueStore::FindRow(std::string_view key) {
    if (!select_) return false;
    BindText(select_.get(), 1, key);
    const int code = sqlite3_step(select_.get());
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE)
        log::Error("Store: reading key " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return false;
}

std::optional<ValueKind> KeyValueStore::GetKind(std::string_view key) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key)) return std::nullopt;
    return KindFromName(ColumnText(select_.get(), 0));
}

std::optional<StoreEntry> KeyValueStore::GetEntry(std::string_view key) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key)) return std::nullopt;
    const std::optional<ValueKind> kind = KindFromName(ColumnText(select_.get(), 0));
    if (!kind) return std::nullopt;
    return StoreEntry{std::string(key), *kind, ValueText(select_.get(), *kind, 1)};
}

bool KeyValueStore::HasKey(std::string_view key) { return GetKind(key).has_value(); }

std::optional<int32_t> KeyValueStore::GetInt(std::string_view key) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key) || KindFromName(ColumnText(select_.get(), 0)) != ValueKind::Int) return std::nullopt;
    return static_cast<int32_t>(sqlite3_column_int(select_.get(), 1));
}

std::optional<float> KeyValueStore::GetFloat(std::string_view key) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key) || KindFromName(ColumnText(select_.get(), 0)) != ValueKind::Float) return std::nullopt;
    return ColumnFloat(select_.get(), 1);
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key) {
    ResetOnExit reset(select_.get());
    if (!FindRow(key) || KindFromName(ColumnText(select_.get(), 0)) != ValueKind::String) return std::nullopt;
    return ColumnText(select_.get(), 1);
}

bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    if (!upsert_) return false;
    sqlite3_bind_int(upsert_.get(), 3, value);
    return Upsert(key, ValueKind::Int);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!upsert_) return false;
    if (std::isnan(value))
        BindText(upsert_.get(), 3, kNaNText);
    else
        sqlite3_bind_double(upsert_.get(), 3, static_cast<double>(value));
    return Upsert(key, ValueKind::Float);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!upsert_) return false;
    BindText(upsert_.get(), 3, value);
    return Upsert(key, ValueKind::String);
}

bool KeyValueStore::Upsert(std::string_view key, ValueKind kind) {
    ResetOnExit reset(upsert_.get());
    BindText(upsert_.get(), 1, key);
    BindText(upsert_.get(), 2, KindName(kind));
    return Step(upsert_.get(), "writing", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!delete_) return false;
    ResetOnExit reset(delete_.get());
    BindText(delete_.get(), 1, key);
    return Step(delete_.get(), "deleting", key);
}

bool KeyValueStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    log::Error("Store: " + std::string(what) + " key " + std::string(key) + " failed: " + sqlite3_errmsg(db_));
    return false;
}

bool KeyValueStore::DeleteAll() {
    if (db_ == nullptr) return false;
    if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    log::Error(std::string("Store: deleting every key failed: ") + sqlite3_errmsg(db_));
    return false;
}

std::vector<StoreEntry> KeyValueStore::List() {
    std::vector<StoreEntry> entries;
    sqlite3_stmt* raw = nullptr;
    if (db_ == nullptr ||
        sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &raw, nullptr) != SQLITE_OK)
        return entries;
    const Statement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const std::optional<ValueKind> kind = KindFromName(ColumnText(raw, 1));
        if (kind) entries.push_back({ColumnText(raw, 0), *kind, ValueText(raw, *kind, 2)});
    }
    return entries;
}

StoreCheck KeyValueStore::Check() {
    if (db_ == nullptr) return {false, "no store is open"};
    try {
        if (!CheckLayout(db_)) return {false, "the file holds no store"};
        CheckIntegrity(db_, "PRAGMA integrity_check");
        return {true, {}};
    } catch (const OpenFailure& failure) {
        return {false, failure.problem};
    }
}

bool KeyValueStore::Checkpoint() {
    if (db_ == nullptr || file_.empty()) return true;
    const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    log::Warning(std::string("Store: checkpoint postponed: ") + sqlite3_errmsg(db_));
    return false;
}

StoreCheck KeyValueStore::CheckFile(const std::filesystem::path& file) {
    KeyValueStore store;
    if (!store.OpenReadOnly(file)) return {false, store.OpenError()};
    return store.Check();
}

} // namespace umbra
