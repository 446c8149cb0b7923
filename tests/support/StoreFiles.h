#pragma once
// Store files as tests need them: sound ones, one of the earlier table form, and one damaged in a way only
// the full integrity check sees.
#include "engine/store/KeyValueStore.h"
#include "tests/support/ToolRun.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace umbra::test {

/// A sound store holding CurrLevel = 7 and CurrTaskIDArray = "1,5;2,3;", closed so that the file alone
/// holds everything.
inline void WriteSoundStore(const std::filesystem::path& file) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file, DamagedFile::Refuse)) << store.OpenError();
    ASSERT_TRUE(store.SetInt("CurrLevel", 7));
    ASSERT_TRUE(store.SetString("CurrTaskIDArray", "1,5;2,3;"));
    store.Close();
}

/// The files a run killed in play leaves, copied without the shared-memory file (as a backup or a copy to
/// another folder takes them): CurrLevel 4 and then 5 and Item_Gold "900", all still in the journal, which
/// holds one transaction per write.
inline void WriteStoreLeftWithItsJournal(const std::filesystem::path& file) {
    const TempFolder scratch;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(scratch / "prefs.db", DamagedFile::Refuse)) << store.OpenError();
    ASSERT_TRUE(store.SetInt("CurrLevel", 4));
    ASSERT_TRUE(store.SetString("Item_Gold", "900"));
    ASSERT_TRUE(store.SetInt("CurrLevel", 5));
    std::filesystem::copy_file(scratch / "prefs.db", file);
    std::filesystem::copy_file(scratch / "prefs.db-wal", file.string() + "-wal");
}

/// A store whose rows "Alpha" and "Omega" swapped keys in the file: every page is well formed, so a quick
/// check passes, but the rows are out of key order and lookups miss them.
inline void WriteStoreWithRowsOutOfKeyOrder(const std::filesystem::path& file) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file, DamagedFile::Refuse)) << store.OpenError();
        ASSERT_TRUE(store.SetInt("Alpha", 1));
        ASSERT_TRUE(store.SetInt("CurrLevel", 2));
        ASSERT_TRUE(store.SetInt("Omega", 3));
        store.Close();
    }
    std::string bytes = ReadFileBytes(file);
    const size_t alpha = bytes.rfind("Alpha"), omega = bytes.rfind("Omega");
    ASSERT_NE(alpha, std::string::npos);
    ASSERT_NE(omega, std::string::npos);
    bytes.replace(alpha, 5, "Omega");
    bytes.replace(omega, 5, "Alpha");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A store as builds before the current table form wrote it, holding CurrLevel = 4.
inline void WriteStoreOfTheEarlierForm(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const char* sql =
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
        " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')), value NOT NULL) WITHOUT ROWID;"
        "PRAGMA application_id = 1433231986; PRAGMA user_version = 1;"
        "INSERT INTO prefs VALUES ('CurrLevel', 'int', 4), ('Item_Gold', 'string', '12.5')";
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// The table definition a store file holds.
inline std::string TableDefinition(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string definition;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_schema WHERE name = 'prefs'", -1, &statement, nullptr);
        if (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW)
            definition = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return definition;
}

} // namespace umbra::test
