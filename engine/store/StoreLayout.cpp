#include "engine/store/StoreLayout.h"

#include "engine/store/StoreFailure.h"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace umbra {
namespace {

// "Umbr": tells our store files from other SQLite files.
constexpr int kApplicationId = 0x556D6272;
constexpr int kLayoutVersion = 1;

// The kinds are spelled out as comparisons: SQLite evaluates an IN list of three by building a temporary
// table on every write, which costs a few hundred kilobytes of allocations per write. Same columns and
// same rule as the earlier form, so a file of either form opens in any build.
constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
                                     " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = "
                                     "'string'), value NOT NULL) WITHOUT ROWID";
constexpr const char* kEarlierCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL) WITHOUT ROWID";

/// Runs the work inside one write transaction, rolled back when it throws.
template <class Work> void InWriteTransaction(sqlite3* db, const char* doing, Work work) {
    Execute(db, "BEGIN IMMEDIATE", doing);
    try {
        work();
        Execute(db, "COMMIT", doing);
    } catch (...) {
        if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string TableDefinition(sqlite3* db) {
    const std::vector<std::string> rows = QueryColumn(
        db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", "reading the schema");
    return rows.empty() ? std::string() : rows[0];
}

} // namespace

bool HasStoreLayout(sqlite3* db) {
    // One statement reads one snapshot: read one by one, the fields could straddle another process's
    // creation of the store and look like a foreign file.
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db,
                                  "SELECT application_id, user_version, (SELECT count(*) FROM sqlite_schema)"
                                  " FROM pragma_application_id, pragma_user_version",
                                  -1, &raw, nullptr);
    if (code != SQLITE_OK) Fail(db, code, "reading the file header");
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> header(raw, sqlite3_finalize);
    code = sqlite3_step(raw);
    if (code != SQLITE_ROW) Fail(db, code, "reading the file header");
    const int applicationId = sqlite3_column_int(raw, 0);
    const int version = sqlite3_column_int(raw, 1);
    const int tables = sqlite3_column_int(raw, 2);
    if (applicationId == 0 && version == 0 && tables == 0) return false;
    using Trouble = StoreFailure::Trouble;
    if (applicationId != kApplicationId)
        throw StoreFailure{Trouble::Damage, "the file belongs to another application"};
    if (version != kLayoutVersion)
        throw StoreFailure{Trouble::Damage, "the file has layout version " + std::to_string(version)};
    const std::vector<std::string> columns =
        QueryColumn(db, "SELECT name FROM pragma_table_info('prefs')", "reading the schema");
    if (columns != std::vector<std::string>{"key", "kind", "value"})
        throw StoreFailure{Trouble::Damage, "the file has no table of the expected layout"};
    return true;
}

void CheckIntegrity(sqlite3* db) {
    const std::vector<std::string> rows = QueryColumn(db, "PRAGMA integrity_check", "checking integrity");
    if (rows.size() == 1 && rows[0] == "ok") return;
    std::string problem = "integrity check failed";
    for (size_t i = 0; i < rows.size() && i < 3; ++i)
        problem += (i == 0 ? ": " : "; ") + rows[i];
    throw StoreFailure{StoreFailure::Trouble::Damage, problem};
}

void CreateStoreLayout(sqlite3* db) {
    // Two processes can find the same new file empty; the second must see the first one's table.
    InWriteTransaction(db, "creating the store", [db] {
        if (HasStoreLayout(db)) return;
        Execute(db, kCreateTable, "creating the store");
        const std::string header = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                   "; PRAGMA user_version = " + std::to_string(kLayoutVersion);
        Execute(db, header.c_str(), "creating the store");
    });
}

void UpgradeStoreLayout(sqlite3* db) {
    if (TableDefinition(db) != kEarlierCreateTable) return;
    InWriteTransaction(db, "upgrading the table", [db] {
        if (TableDefinition(db) != kEarlierCreateTable) return;
        Execute(db, "ALTER TABLE prefs RENAME TO prefs_earlier", "upgrading the table");
        Execute(db, kCreateTable, "upgrading the table");
        Execute(db, "INSERT INTO prefs SELECT key, kind, value FROM prefs_earlier; DROP TABLE prefs_earlier",
                "upgrading the table");
    });
}

} // namespace umbra
