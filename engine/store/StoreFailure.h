#pragma once
// Why an operation on a store file failed, sorted by what the store may do about it: only a file proven
// damaged may be set aside; a busy or unavailable one is left exactly as it is.
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace umbra {

struct StoreFailure {
    enum class Trouble {
        Damage,     // the file's content is wrong: not a database, malformed, foreign or of another layout
        Busy,       // another process holds the file locked
        Unavailable // the file is sound as far as anyone knows but cannot be used now (read-only, full, I/O)
    };
    Trouble trouble;
    std::string problem;
};

/// How SQLite's result code (extended or primary) sorts into the store's troubles.
StoreFailure::Trouble TroubleOf(int code);

/// SQLite's message for the failure, with the system's reason when it gave one.
std::string DescribeFailure(sqlite3* db, int code);

/// Throws the StoreFailure for the result code, naming what was being done.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing);

/// Runs SQL that returns no rows; throws on failure.
void Execute(sqlite3* db, const char* sql, std::string_view doing);

/// Every row of the first column of a query, as text; throws on failure.
std::vector<std::string> QueryColumn(sqlite3* db, const char* sql, std::string_view doing);

/// The first row of a query's first column as an integer (0 without rows); throws on failure.
int QueryInt(sqlite3* db, const char* sql, std::string_view doing);

} // namespace umbra
