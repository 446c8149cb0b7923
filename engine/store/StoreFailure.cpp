/*
 * Runs SQL for the store and turns SQLite's result codes into StoreFailure exceptions. Execute and
 * QueryColumn pass a bad code to Fail, which sorts it with TroubleOf, words it with
 * DescribeFailure and throws; QueryInt builds on QueryColumn. The message is read from the
 * connection, so Fail has to run before another call on it replaces the error.
 */
#include "engine/store/StoreFailure.h"

#include <sqlite3.h>

#include <charconv>
#include <memory>
#include <system_error>

namespace umbra {

StoreFailure::Trouble TroubleOf(int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return StoreFailure::Trouble::Damage;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFailure::Trouble::Busy;
    // A code not listed above never counts as damage.
    default:
        return StoreFailure::Trouble::Unavailable;
    }
}

std::string DescribeFailure(sqlite3* db, int code) {
    // SQLite says "attempt to write a readonly database" for a file that could be written but whose
    // folder cannot take the journal files; a person looks in the wrong place without this.
    if (code == SQLITE_READONLY_DIRECTORY)
        return "its folder cannot be written, so no journal files can be made";
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) text += " (" + std::generic_category().message(systemError) + ")";
    return text;
}

void Fail(sqlite3* db, int code, std::string_view doing) {
    throw StoreFailure{TroubleOf(code), std::string(doing) + ": " + DescribeFailure(db, code)};
}

void Execute(sqlite3* db, const char* sql, std::string_view doing) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) Fail(db, code, doing);
}

std::vector<std::string> QueryColumn(sqlite3* db, const char* sql, std::string_view doing) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) Fail(db, code, doing);
    // Finalizes the statement on every way out, including when Fail throws below.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    std::vector<std::string> rows;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        // A NULL column yields a null pointer, which std::string must not be built from.
        rows.emplace_back(text != nullptr ? text : "");
    }
    // The loop ends on any code but a row; only SQLITE_DONE means the result is complete.
    if (code != SQLITE_DONE) Fail(db, code, doing);
    return rows;
}

int QueryInt(sqlite3* db, const char* sql, std::string_view doing) {
    const std::vector<std::string> rows = QueryColumn(db, sql, doing);
    int value = 0;
    // Text that does not start with a number leaves value at 0.
    if (!rows.empty()) std::from_chars(rows[0].data(), rows[0].data() + rows[0].size(), value);
    return value;
}

} // namespace umbra
