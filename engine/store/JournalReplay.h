#pragma once
// Reads a store file together with its write-ahead journal without touching either, for folders where
// SQLite cannot make the shared-memory index it needs to read a journal itself (a read-only folder, a
// copy of a save taken without its -shm file). The journal's committed transactions are applied to a
// copy of the file's pages in memory, as SQLite's own recovery would apply them.
#include <filesystem>
#include <optional>
#include <string>

namespace umbra {

/// The bytes of the database as its last committed transaction left it: the file's pages with every
/// committed frame of `<file>-wal` laid over them, marked as a file with a rollback journal so that it
/// can be opened from memory. Nothing when the file cannot be read. A journal that cannot be read, or
/// whose frames stop matching, contributes its committed frames up to there, as SQLite reads it.
std::optional<std::string> ReplayJournal(const std::filesystem::path& file);

} // namespace umbra
