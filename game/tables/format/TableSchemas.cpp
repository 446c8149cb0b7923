/*
 * Turns the compile-time column lists of the row types into schemas that can be looked up by name
 * at run time.
 */
#include "game/tables/format/TableSchemas.h"

#include "game/tables/format/TableTypes.h"

namespace LocalModels {
namespace {

template <class Row> TableSchema SchemaOf() {
    TableSchema schema{Row::data_file, {}};
    ForEachColumn<Row>([&](const auto& column) {
        using Value = std::remove_cvref_t<decltype(std::declval<Row&>().*column.member)>;
        // Value is the member's bare type; with the reference left on, ColumnTypeOf would refuse
        // it.
        schema.columns.push_back({column.name, ColumnTypeOf<Value>(), column.min, column.max, column.check});
    });
    return schema;
}

} // namespace

const std::vector<TableSchema>& AllTableSchemas() {
    // Built on the first call and not changed afterwards, so pointers from FindTableSchema stay
    // valid.
    static const std::vector<TableSchema> schemas = [] {
        std::vector<TableSchema> all;
        ForEachRowType([&]<class Row>(std::type_identity<Row>) { all.push_back(SchemaOf<Row>()); });
        return all;
    }();
    return schemas;
}

const TableSchema* FindTableSchema(std::string_view name) {
    for (const TableSchema& schema : AllTableSchemas()) {
        if (schema.name == name) return &schema;
    }
    return nullptr;
}

} // namespace LocalModels
