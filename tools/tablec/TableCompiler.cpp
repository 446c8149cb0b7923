/*
 * Compiles a table's CSV text into binary bytes, checking it against the schema found by the
 * source's file stem. The text is read whole, split into records, and handed to a compiler object
 * that checks the header, then parses each row completely before passing it to the table writer.
 * Problems are collected as "file:line: message" strings instead of stopping at the first, so one
 * run can report many. A single error anywhere means no bytes come out.
 */
#include "tools/tablec/TableCompiler.h"

#include "game/tables/format/TableResources.h"
#include "game/tables/format/TableSchemas.h"
#include "game/tables/format/TableWriter.h"
#include "game/tables/format/Utf8.h"
#include "tools/tablec/Csv.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <variant>

namespace tablec {
namespace {

using LocalModels::ColumnInfo;
using LocalModels::ColumnType;
using LocalModels::TableSchema;
using Value = std::variant<int32_t, float, std::string>;

std::string TableNames() {
    std::string names;
    for (const TableSchema& schema : LocalModels::AllTableSchemas()) {
        names += (names.empty() ? "" : ", ") + std::string(schema.name);
    }
    return names;
}

std::string ColumnNames(const TableSchema& schema) {
    std::string names;
    for (const ColumnInfo& column : schema.columns)
        names += (names.empty() ? "" : ", ") + std::string(column.name);
    return names;
}

// Accepts the text only if the number uses up every character: "12" parses, while "12x", " 12" and
// "+12" do not. A value too large for the type, such as 3000000000 for int32_t, also yields
// nullopt.
template <class Number> std::optional<Number> ParseNumber(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Good for one Run: the errors are moved out at the end, while the keys seen and the writer's rows
// stay behind. The schema is held by reference and must outlive the object.
class SourceCompiler {
public:
    SourceCompiler(std::string file, const TableSchema& schema) : file_(std::move(file)), schema_(schema) {}

    std::vector<uint8_t> Run(const CsvDocument& csv, std::vector<std::string>& errors) {
        for (const CsvProblem& problem : csv.problems)
            Error(problem.line, problem.message);
        if (csv.records.empty()) {
            Error(1, "missing the header row: " + ColumnNames(schema_));
        } else if (CheckHeader(csv.records.front())) {
            for (size_t i = 1; i < csv.records.size(); ++i)
                CompileRecord(csv.records[i]);
        }
        errors = std::move(errors_);
        // Tests the caller's list, because errors_ has just been moved from.
        return errors.empty() ? writer_.Finish() : std::vector<uint8_t>{};
    }

private:
    void Error(int line, const std::string& what) {
        errors_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
    }

    bool CheckHeader(const CsvRecord& header) {
        // CSV problems may already be in the list, so success means that this check added nothing,
        // not that the list is empty.
        const size_t before = errors_.size();
        const auto& columns = schema_.columns;
        // Columns match by position, so two swapped names give two errors. With three columns and
        // five header fields, the last two are reported as unknown.
        for (size_t i = 0; i < header.fields.size(); ++i) {
            const std::string& name = header.fields[i];
            if (i >= columns.size()) {
                Error(header.line, "unknown column '" + name + "'; " + std::string(schema_.name) + " has " +
                                       std::to_string(columns.size()) + " columns: " + ColumnNames(schema_));
            } else if (name != columns[i].name) {
                Error(header.line, "column " + std::to_string(i + 1) + " is '" + name + "', expected '" +
                                       std::string(columns[i].name) + "'");
            }
        }
        for (size_t i = header.fields.size(); i < columns.size(); ++i) {
            Error(header.line, "missing column '" + std::string(columns[i].name) + "'");
        }
        return errors_.size() == before;
    }

    void CompileRecord(const CsvRecord& record) {
        if (record.fields.size() != schema_.columns.size()) {
            Error(record.line, std::to_string(record.fields.size()) + " fields, " +
                                   std::string(schema_.name) + " has " +
                                   std::to_string(schema_.columns.size()) + " columns");
            return;
        }
        // A bad field adds an error but no value, so every field of the row gets checked and a
        // shorter list marks the row as unusable.
        std::vector<Value> values;
        for (size_t i = 0; i < record.fields.size(); ++i) {
            if (auto value = ParseField(record, i)) values.push_back(std::move(*value));
        }
        // Runs before the early return so that a duplicate key is reported even when another field
        // of the row is bad.
        CheckKey(record);
        if (values.size() != record.fields.size()) return;
        try {
            writer_.BeginRow();
            // Values go out in column order, and the type held by the variant picks the Write
            // overload.
            for (const Value& value : values)
                std::visit([this](const auto& v) { Write(v); }, value);
            writer_.EndRow();
        } catch (const LocalModels::TableWriteError& tooLong) {
            // The row may be half written here, which does no harm: this error keeps Run from
            // calling Finish.
            Error(record.line, tooLong.what());
        }
    }

    void Write(int32_t value) { writer_.Int(value); }
    void Write(float value) { writer_.Float(value); }
    void Write(const std::string& value) { writer_.String(value); }

    std::optional<Value> ParseField(const CsvRecord& record, size_t i) {
        const ColumnInfo& column = schema_.columns[i];
        const std::string& text = record.fields[i];
        const std::string where = "column " + std::string(column.name) + ": ";
        switch (column.type) {
        case ColumnType::Int:
            if (auto value = ParseNumber<int32_t>(text);
                value && *value >= column.min && *value <= column.max)
                return *value;
            Error(record.line, where + "'" + text + "' is not a whole number between " +
                                   std::to_string(column.min) + " and " + std::to_string(column.max));
            return std::nullopt;
        case ColumnType::Float:
            // from_chars also reads "inf" and "nan", which the finite test turns away.
            if (auto value = ParseNumber<float>(text); value && std::isfinite(*value)) return *value;
            Error(record.line, where + "'" + text + "' is not a decimal number");
            return std::nullopt;
        case ColumnType::String:
            if (auto problem = LocalModels::FindUtf8Error(text)) {
                Error(record.line, where + *problem);
                return std::nullopt;
            }
            // Comes after the UTF-8 test, so a column's own check sees only text that passed it; a
            // column without a check takes any such text.
            if (auto problem = column.check ? column.check(text) : std::nullopt) {
                Error(record.line, where + *problem);
                return std::nullopt;
            }
            return text;
        }
        return std::nullopt;
    }

    void CheckKey(const CsvRecord& record) {
        auto key = ParseNumber<int32_t>(record.fields[0]);
        if (!key) return; // already reported as a bad number
        auto [first, inserted] = keyLines_.emplace(*key, record.line);
        if (!inserted) {
            Error(record.line, "duplicate " + std::string(schema_.columns[0].name) + " " +
                                   std::to_string(*key) + ", first used on line " +
                                   std::to_string(first->second));
        }
    }

    std::string file_;
    const TableSchema& schema_;
    std::vector<std::string> errors_;
    std::map<int32_t, int> keyLines_;
    LocalModels::TableWriter writer_;
};

} // namespace

CompiledTable CompileTableSource(const std::filesystem::path& source) {
    CompiledTable result{source.stem().string(), {}, {}};
    const std::string file = source.string();
    const auto text = LocalModels::ReadWholeFile(source);
    if (!text) {
        result.errors.push_back(file + ":1: cannot read the file");
        return result;
    }
    const TableSchema* schema = LocalModels::FindTableSchema(result.table);
    if (!schema) {
        result.errors.push_back(file + ":1: unknown table '" + result.table + "'; the tables are " +
                                TableNames());
        return result;
    }
    const CsvDocument csv =
        ParseCsv(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    result.bytes = SourceCompiler(file, *schema).Run(csv, result.errors);
    return result;
}

} // namespace tablec
