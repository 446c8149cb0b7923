#pragma once
// Setting an unusable store file aside keeps whatever it holds for a person to look at, under a name no
// earlier file has, together with the journal files SQLite keeps beside it.
#include <filesystem>
#include <optional>
#include <string>

namespace umbra {

/// The name a damaged file gets: "<file>.damaged-YYYYMMDD-HHMMSS", with "-N" added when that is taken
/// (by the file itself or by one of its journal companions).
std::filesystem::path AsideName(const std::filesystem::path& file);

/// Renames the file and its "-wal", "-shm" and "-journal" companions to AsideName; returns the new name
/// of the file, or nothing (with `problem` set) when something could not be renamed.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& problem);

} // namespace umbra
