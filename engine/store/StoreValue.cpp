/*
 * Carries values between the store's variants and SQLite rows, in which a kind word stands in the
 * column before the value. BindValue picks the SQLite type from the variant's alternative;
 * RowValue goes the other way and lets the kind word choose how the next column is read. NaN
 * travels as text in both directions.
 */
#include "engine/store/StoreValue.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

namespace umbra {
namespace {

// SQLite turns a bound NaN into NULL, so a NaN float is kept as this text.
constexpr std::string_view kNaNText = "NaN";
// Longer keys are cut short in log lines.
constexpr size_t kKeyBytesShown = 80;

std::optional<ValueKind> KindFromName(std::string_view name) {
    if (name == "int") return ValueKind::Int;
    if (name == "float") return ValueKind::Float;
    if (name == "string") return ValueKind::String;
    return std::nullopt;
}

float ColumnFloat(sqlite3_stmt* statement, int column) {
    // The type is asked first, since ColumnText may convert the column in place; ordinary numbers
    // then skip the text comparison.
    if (sqlite3_column_type(statement, column) == SQLITE_TEXT && ColumnText(statement, column) == kNaNText)
        return std::nanf("");
    return static_cast<float>(sqlite3_column_double(statement, column));
}

} // namespace

// These words must stay the same as in KindFromName and the table's CHECK rule.
std::string_view KindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    }
    return "?";
}

std::string FloatText(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string ends at result.ptr; 0.1f gives "0.1".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The text is fetched first so that the byte count is that of its UTF-8 form; the explicit
    // length also keeps embedded zero bytes.
    return std::string(text != nullptr ? text : "",
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the text must stay unchanged
// until the statement has run and its bindings are cleared or replaced.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string Shown(std::string_view key) {
    return key.size() <= kKeyBytesShown ? std::string(key) : std::string(key.substr(0, kKeyBytesShown)) + "…";
}

std::string ValueText(const StoredValue& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) return FloatText(*f);
    return std::get<std::string>(value);
}

size_t ValueBytes(const StoredView& value) {
    if (const auto* text = std::get_if<std::string_view>(&value)) return text->size();
    // Numbers count as eight bytes, an upper bound: a NaN's text takes three.
    return sizeof(double);
}

std::optional<StoredValue> Held(const std::optional<StoredView>& view) {
    if (!view) return std::nullopt;
    if (const auto* text = std::get_if<std::string_view>(&*view)) return StoredValue(std::string(*text));
    if (const auto* i = std::get_if<int32_t>(&*view)) return StoredValue(*i);
    return StoredValue(std::get<float>(*view));
}

// A string's view points into the given value and holds only while that value lives unchanged.
StoredView View(const StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return StoredView(std::string_view(*text));
    if (const auto* i = std::get_if<int32_t>(&value)) return StoredView(*i);
    return StoredView(std::get<float>(value));
}

std::optional<StoredValue> RowValue(sqlite3_stmt* row, int kindColumn) {
    const std::optional<ValueKind> kind = KindFromName(ColumnText(row, kindColumn));
    if (!kind) return std::nullopt;
    switch (*kind) {
    case ValueKind::Int:
        return StoredValue(static_cast<int32_t>(sqlite3_column_int(row, kindColumn + 1)));
    case ValueKind::Float:
        return StoredValue(ColumnFloat(row, kindColumn + 1));
    case ValueKind::String:
        return StoredValue(ColumnText(row, kindColumn + 1));
    }
    return std::nullopt;
}

int BindValue(sqlite3_stmt* statement, int index, const StoredView& value) {
    if (const auto* i = std::get_if<int32_t>(&value)) return sqlite3_bind_int(statement, index, *i);
    // A NULL in place of NaN would break the column's NOT NULL rule; other floats widen to double
    // without loss.
    if (const auto* f = std::get_if<float>(&value))
        return std::isnan(*f) ? BindText(statement, index, kNaNText)
                              : sqlite3_bind_double(statement, index, static_cast<double>(*f));
    return BindText(statement, index, std::get<std::string_view>(value));
}

} // namespace umbra
