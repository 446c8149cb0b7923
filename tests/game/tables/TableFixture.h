#pragma once
// Serves table files from memory for one test and points the reader back at the packaged tree after it;
// writers for the rows tests build most.
#include "game/tables/TableResources.h"
#include "game/tables/TableWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace umbra::test {

class ScopedTableFiles {
public:
    ScopedTableFiles() {
        LocalModels::SetResourceReader(
            [this](const std::string& path) -> std::optional<std::vector<uint8_t>> {
                requested.push_back(path);
                auto found = files.find(path);
                if (found == files.end()) return std::nullopt;
                return found->second;
            });
    }
    ~ScopedTableFiles() { LocalModels::SetResourceRoot(UMBRA_ASSET_DIR); }
    ScopedTableFiles(const ScopedTableFiles&) = delete;
    ScopedTableFiles& operator=(const ScopedTableFiles&) = delete;

    /// Serves bytes as the file of the table.
    void Put(const std::string& table, std::vector<uint8_t> bytes) {
        files["Pack/ExcelData/" + table] = std::move(bytes);
    }

    std::map<std::string, std::vector<uint8_t>> files;
    std::vector<std::string> requested; // every path asked for, in order
};

/// A character row for tables built in a test; columns the test does not name get playable values.
struct ActorRow {
    int id;
    std::string bonus; // the AttributeAddition column
    int hp = 100;
    float moveSpeed = 5;
    int attackDamage = 50;
    float attackDistance = 2;
    float attackInterval = 1;
};

inline std::vector<uint8_t> ActorTable(const std::vector<ActorRow>& rows) {
    LocalModels::TableWriter w;
    for (const ActorRow& row : rows) {
        w.BeginRow();
        w.Int(row.id);
        w.String("skin" + std::to_string(row.id));
        w.String("Assassin" + std::to_string(row.id));
        w.Int(row.hp);
        w.Float(row.moveSpeed);
        w.Int(row.attackDamage);
        w.Float(row.attackDistance);
        w.Float(row.attackInterval);
        w.String(row.bonus);
        w.Int(10);
        w.String("Idle");
        w.String("Run");
        w.EndRow();
    }
    return w.Finish();
}

} // namespace umbra::test
