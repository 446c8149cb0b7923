#pragma once
// The six tables by name, with their columns: what the table compiler and the dump tool work from.
#include "game/tables/format/TableRow.h"

#include <functional>
#include <string_view>
#include <vector>

namespace LocalModels {

struct ColumnInfo {
    std::string_view name;
    ColumnType type;
    int32_t min; // the accepted range of an int column
    int32_t max;
    ColumnCheck check; // for a string column the game reads numbers from, else nothing
};

struct TableSchema {
    std::string_view name;
    std::vector<ColumnInfo> columns;
};

/// The six tables, in the order the data modules read them.
const std::vector<TableSchema>& AllTableSchemas();
/// The schema of a table by its file name, nothing when the table is unknown.
const TableSchema* FindTableSchema(std::string_view name);

} // namespace LocalModels
