#pragma once
// Row types describe their columns once, as (name, member) pairs in file order; reading, compiling and
// dumping a table all walk that one list, so they cannot drift apart.
#include "game/tables/format/LocalBean.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace LocalModels {

/// The column types the six tables use.
enum class ColumnType { Int, Float, String };

/// Tells what is wrong with a column's text, nothing when it is sound.
using ColumnCheck = std::optional<std::string> (*)(std::string_view text);

/// A column of a row type; an int column may narrow the values the table compiler accepts, where the
/// game gives the number a meaning only inside that range.
template <class Row, class Value> struct Column {
    std::string_view name;
    Value Row::*member;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
    /// For a string column the game reads numbers from: what is wrong with a text, nothing when sound.
    ColumnCheck check = nullptr;
};

template <class Value> constexpr ColumnType ColumnTypeOf() {
    if constexpr (std::is_same_v<Value, int32_t>)
        return ColumnType::Int;
    else if constexpr (std::is_same_v<Value, float>)
        return ColumnType::Float;
    else {
        static_assert(std::is_same_v<Value, std::string>, "table columns are int, float or string");
        return ColumnType::String;
    }
}

/// Calls f(column) for every column of the row type, in file order.
template <class Row, class F> constexpr void ForEachColumn(F&& f) {
    std::apply([&](const auto&... column) { (f(column), ...); }, Row::Columns());
}

/// Base of the six row types: the file name, the empty-row factory and readImpl come from the column list.
template <class Derived> class TableRow : public LocalBean {
public:
    std::string GetFilename() const override { return std::string(Derived::data_file); }
    std::unique_ptr<LocalBean> createBean() const override { return std::make_unique<Derived>(); }

    bool readImpl() override {
        ForEachColumn<Derived>(
            [this](const auto& column) { ReadColumn(static_cast<Derived&>(*this).*column.member); });
        return true;
    }

private:
    void ReadColumn(int32_t& value) { value = readInt(); }
    void ReadColumn(float& value) { value = readFloat(); }
    void ReadColumn(std::string& value) { value = readLocalString(); }
};

} // namespace LocalModels
