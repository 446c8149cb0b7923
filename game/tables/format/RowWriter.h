#pragma once
// Writes rows of a row type as a table file, column by column in the order the row type lists them.
// Code that builds tables (tests, benchmarks) sets columns by name and cannot put a value in the wrong
// place, and a column added to the row type is written for every row without touching the callers.
#include "game/tables/format/TableRow.h"
#include "game/tables/format/TableWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LocalModels {

inline void WriteCell(TableWriter& writer, int32_t value) { writer.Int(value); }
inline void WriteCell(TableWriter& writer, float value) { writer.Float(value); }
inline void WriteCell(TableWriter& writer, const std::string& value) { writer.String(value); }

/// The table file holding these rows.
template <class Row> std::vector<uint8_t> WriteRows(const std::vector<Row>& rows) {
    TableWriter writer;
    for (const Row& row : rows) {
        writer.BeginRow();
        ForEachColumn<Row>([&](const auto& column) { WriteCell(writer, row.*column.member); });
        writer.EndRow();
    }
    return writer.Finish();
}

} // namespace LocalModels
