#pragma once
// Reads a binary table through the game's own reader and writes one JSON object per row.
#include <filesystem>
#include <ostream>
#include <string_view>

namespace tablec {

enum class DumpResult { Clean, Logged, UnknownTable };

/// Dumps file as the table named table; Logged when the reader wrote any log line (damage, missing file).
DumpResult DumpTable(const std::filesystem::path& file, std::string_view table, std::ostream& out);

} // namespace tablec
