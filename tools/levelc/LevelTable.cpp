/*
 * Reads the level table's CSV into rows, each with what it asks of its map, and answers questions
 * about which maps the rows name. ReadLevelTable uses a TableReader once: Run parses the text,
 * finds the columns by their header names and turns each later record into a row. Problems are
 * collected beside the rows and do not throw, so a caller has to look at them before relying on
 * the rows.
 */
#include "tools/levelc/LevelTable.h"

#include "engine/core/DecimalText.h"
#include "tools/tablec/Csv.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace levelc {
namespace {

// Good for one Run, which moves the table out. FindColumns must succeed before ReadRow, which
// indexes with the positions it found.
class TableReader {
public:
    explicit TableReader(const std::filesystem::path& csv) { table_.file = csv.string(); }

    LevelTable Run() {
        std::ifstream in(table_.file, std::ios::binary);
        if (!in) {
            Fail(0, "cannot be read");
            // table_ is a member, so without the move it would be copied on return.
            return std::move(table_);
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tablec::CsvDocument document = tablec::ParseCsv(text);
        // Parse problems do not end the read: the records that did come through are still checked,
        // so one run reports as much as it can.
        for (const tablec::CsvProblem& problem : document.problems)
            Fail(problem.line, problem.message);
        if (document.records.empty()) {
            Fail(0, "has no header");
            return std::move(table_);
        }
        if (!FindColumns(document.records.front())) return std::move(table_);
        for (size_t i = 1; i < document.records.size(); ++i)
            ReadRow(document.records[i]);
        return std::move(table_);
    }

private:
    void Fail(int line, std::string what) { table_.problems.push_back({table_.file, line, std::move(what)}); }

    bool FindColumns(const tablec::CsvRecord& header) {
        const auto find = [&](const char* name, size_t& at) {
            // The name must match exactly, and the first column bearing it is used.
            auto it = std::find(header.fields.begin(), header.fields.end(), name);
            if (it == header.fields.end()) {
                Fail(header.line, std::string("the level table has no column ") + name);
                return false;
            }
            at = static_cast<size_t>(it - header.fields.begin());
            return true;
        };
        // Every missing column is reported, so all three are looked for before answering.
        const bool hasId = find("ID", id_), hasPrefab = find("Prefab", prefab_), hasEnemy = find("Enemy", enemy_);
        return hasId && hasPrefab && hasEnemy;
    }

    void ReadRow(const tablec::CsvRecord& record) {
        // The rightmost needed column decides how long a record must be: with positions 0, 3 and 7
        // it takes at least 8 fields. The length is tested before any field is touched, so a short
        // record ends up in the same problem as an ID that is not a number.
        size_t last = std::max({id_, prefab_, enemy_});
        std::optional<int32_t> id =
            record.fields.size() > last ? umbra::ParseInt32(record.fields[id_]) : std::nullopt;
        if (!id) {
            Fail(record.line, "a level row needs a numeric ID, a Prefab and an Enemy column");
            return;
        }
        // Only the three fields read here are filled in; the row is then wrapped in LevelDataItem,
        // the form NeedsOf takes.
        auto row = std::make_shared<LocalModels::Bean::Level_Item>();
        row->ID = *id;
        row->Prefab = record.fields[prefab_];
        row->Enemy = record.fields[enemy_];
        table_.rows.push_back({record.line, row->Prefab, levelmap::NeedsOf(LevelDataItem(row))});
    }

    LevelTable table_;
    size_t id_ = 0, prefab_ = 0, enemy_ = 0;
};

} // namespace

// When several rows name the same map, the first in file order answers.
std::optional<levelmap::RowNeeds> LevelTable::NeedsOf(const std::string& map) const {
    for (const LevelRow& row : rows)
        if (row.prefab == map) return row.needs;
    return std::nullopt;
}

// Works row by row, so two rows naming the same missing map give two problems, each with its own
// line.
std::vector<levelmap::Problem> LevelTable::RowsWithoutMap(const std::set<std::string>& maps) const {
    std::vector<levelmap::Problem> missing;
    for (const LevelRow& row : rows)
        if (!maps.count(row.prefab))
            missing.push_back({file, row.line,
                                "row " + std::to_string(row.needs.id) + " names the level " + row.prefab +
                                    ", which has no map (" + row.prefab + ".txt)"});
    return missing;
}

LevelTable ReadLevelTable(const std::filesystem::path& csv) {
    return TableReader(csv).Run();
}

} // namespace levelc
