#pragma once
// Reads a binary table through the game's own reader and writes one JSON object per row.
#include <filesystem>
#include <ostream>
#include <string_view>

namespace tablec {

enum class DumpResult { Clean, Logged, UnknownTable };

/// Dumps file as the table named table to out; Logged when the reader wrote any log line (damage, missing
/// file), which go to err naming the file rather than the packaged path the reader knows.
DumpResult DumpTable(const std::filesystem::path& file, std::string_view table, std::ostream& out,
                     std::ostream& err);

} // namespace tablec
