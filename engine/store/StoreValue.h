#pragma once
// How the store's values meet SQLite: bound into statements, read back from rows, and written as text
// for listings and log lines. The variants' alternatives follow ValueKind's order.
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3_stmt;

namespace umbra {

using StoredValue = std::variant<int32_t, float, std::string>;
using StoredView = std::variant<int32_t, float, std::string_view>;

template <class Variant> ValueKind KindOf(const Variant& value) {
    return static_cast<ValueKind>(value.index());
}

/// A float in its shortest exact form.
std::string FloatText(float value);
/// The value as a listing shows it.
std::string ValueText(const StoredValue& value);
/// The bytes a value takes in a row, for the row length limit.
size_t ValueBytes(const StoredView& value);
/// An owned copy of a written value (nothing: a deletion), to hold until the file takes it.
std::optional<StoredValue> Held(const std::optional<StoredView>& view);
StoredView View(const StoredValue& value);

/// The column's text; empty for NULL.
std::string ColumnText(sqlite3_stmt* statement, int column);
/// The value of a row whose kind is in the given column and value in the next; nothing for an unknown kind.
std::optional<StoredValue> RowValue(sqlite3_stmt* row, int kindColumn);
int BindText(sqlite3_stmt* statement, int index, std::string_view text);
int BindValue(sqlite3_stmt* statement, int index, const StoredView& value);

/// "3 values", "1 value".
std::string Counted(size_t count, const std::string& noun);
/// A key as a log line names it, cut short when it is long.
std::string Shown(std::string_view key);

} // namespace umbra
