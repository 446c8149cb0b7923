#pragma once
// Serves table files from memory for one test and points the reader back at the packaged tree after it;
// writers for the rows tests build most, through the row types so that every column lands in its place.
#include "game/tables/ItemType.h"
#include "game/tables/TaskType.h"
#include "game/tables/format/RowWriter.h"
#include "game/tables/format/TableResources.h"
#include "game/tables/format/TableTypes.h"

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

/// The table file of one item per row, each filled from its row by fill(item, row).
template <class Item, class Row, class Fill>
std::vector<uint8_t> TableFrom(const std::vector<Row>& rows, Fill fill) {
    std::vector<Item> items;
    for (const Row& row : rows)
        fill(items.emplace_back(), row);
    return LocalModels::WriteRows(items);
}

/// A character row for tables built in a test; columns the test does not name get playable values.
struct ActorRow {
    int id;
    std::string bonus; // the AttributeAddition column
    int hp = 100;
    float moveSpeed = 5;
    int attackDamage = 50;
    float attackDistance = 2;
    float attackInterval = 1;
    int weight = 10; // the draw weight of a random purchase
};

inline std::vector<uint8_t> ActorTable(const std::vector<ActorRow>& rows) {
    return TableFrom<LocalModels::Bean::Actor_Item>(rows, [](auto& item, const ActorRow& row) {
        item.ID = row.id;
        item.Icon = "skin" + std::to_string(row.id);
        item.Prefab = "Assassin" + std::to_string(row.id);
        item.Hp = row.hp;
        item.MoveSpeed = row.moveSpeed;
        item.AttackDamage = row.attackDamage;
        item.AttackDistance = row.attackDistance;
        item.AttackInterval = row.attackInterval;
        item.AttributeAddition = row.bonus;
        item.Weight = row.weight;
        item.IdleAni = "Idle";
        item.MoveAni = "Run";
    });
}

/// A mission row for tables built in a test.
struct TaskRow {
    int id;
    TaskType type;
    int total;
    ItemType rewardType = ItemType::Gold;
    std::string rewardValue = "100";
};

inline std::vector<uint8_t> TaskTable(const std::vector<TaskRow>& rows) {
    return TableFrom<LocalModels::Bean::Task_Item>(rows, [](auto& item, const TaskRow& row) {
        item.ID = row.id;
        item.TaskName = "Task" + std::to_string(row.id);
        item.Type = static_cast<int32_t>(row.type);
        item.Total = row.total;
        item.Des = std::to_string(2000 + row.id);
        item.RewardType = static_cast<int32_t>(row.rewardType);
        item.RewardValue = row.rewardValue;
    });
}

/// A text row for tables built in a test.
struct TextRow {
    int id;
    std::string english;
    std::string chinese = "中文";
};

inline std::vector<uint8_t> TextTable(const std::vector<TextRow>& rows) {
    return TableFrom<LocalModels::Bean::Language_Item>(rows, [](auto& item, const TextRow& row) {
        item.id = row.id;
        item.des = "note";
        item.english = row.english;
        item.chinese = row.chinese;
    });
}

} // namespace umbra::test
