#pragma once
// The input of the table harnesses: a table's name on the first line, then that table's file (CSV source
// or compiled bytes), so seeds stay readable and one harness covers all six tables.
#include "game/tables/format/TableSchemas.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace umbra::fuzz {

struct TableInput {
    const LocalModels::TableSchema* schema;
    std::string_view file;
};

/// Nothing when the first line names no table.
inline std::optional<TableInput> SplitTableInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const LocalModels::TableSchema* schema = LocalModels::FindTableSchema(text.substr(0, end));
    if (!schema) return std::nullopt;
    return TableInput{schema, text.substr(end + 1)};
}

} // namespace umbra::fuzz
