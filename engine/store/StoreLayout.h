#pragma once
// The store's table and header, and the checks that tell one of our files from anything else. Every
// function throws a StoreFailure when the file cannot be read or is not ours.
struct sqlite3;

namespace umbra {

/// Tells whether the file holds our layout (true) or nothing yet (false); throws for anything else.
bool HasStoreLayout(sqlite3* db);

/// Runs the full integrity check (page structure, key order, constraints); throws unless it is clean.
void CheckIntegrity(sqlite3* db);

/// Creates the layout in a file that holds nothing, unless another process has done so meanwhile.
void CreateStoreLayout(sqlite3* db);

/// Brings a file written with an earlier form of the table to the current one, keeping every row.
void UpgradeStoreLayout(sqlite3* db);

} // namespace umbra
