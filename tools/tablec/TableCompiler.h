#pragma once
// Turns a table's CSV source into the binary table file, or into a list of "file:line: what is wrong".
#include <filesystem>
#include <string>
#include <vector>

namespace tablec {

struct CompiledTable {
    std::string table;          // the table's file name, taken from the source's file name
    std::vector<uint8_t> bytes; // empty when there are errors
    std::vector<std::string> errors;
};

/// Compiles one source file; the table is named by the file's name without its extension.
CompiledTable CompileTableSource(const std::filesystem::path& source);

} // namespace tablec
