#include "game/tables/LevelDataModule.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "game/tables/format/ColumnRanges.h"
#include "game/tables/format/PairList.h"

#include <algorithm>
#include <optional>

// An entry that does not read as "type,count" is left out and logged: the level loses those guards,
// not its whole mix.
LevelDataItem::LevelDataItem(std::shared_ptr<const LocalModels::Bean::Level_Item> row)
    : dataTemp(std::move(row)) {
    const PairList list = ParsePairList(dataTemp->Enemy);
    const auto reject = [&](std::string_view part) {
        umbra::log::Warning("Level_Item " + std::to_string(dataTemp->ID) + ": guard entry '" +
                            std::string(part) + "' is not a type and a count");
    };
    for (std::string_view part : list.malformed)
        reject(part);
    for (const PairEntry& entry : list.entries) {
        const auto type = umbra::ParseInt32(entry.first);
        const auto count = umbra::ParseInt32(entry.second);
        if (type && count)
            dicEnemy.Set(*type, *count);
        else
            reject(std::string(entry.first) + "," + std::string(entry.second));
    }
    CapGuards();
}

// A damaged row may ask for any number of guards (2147483647 would be a load that never ends); the level
// places the first ones of its mix, in the row's order, up to what a level holds.
void LevelDataItem::CapGuards() {
    using LocalModels::ColumnRanges::MaxGuards;
    int64_t asked = 0;
    for (const auto& [type, count] : dicEnemy)
        asked += std::max(count, 0);
    if (asked <= MaxGuards) return;
    umbra::log::Error("Level_Item " + std::to_string(dataTemp->ID) + ": " + std::to_string(asked) +
                      " guards, more than the " + std::to_string(MaxGuards) +
                      " a level holds; the first of them are placed");
    int32_t room = MaxGuards;
    OrderedMap<int32_t, int32_t> capped;
    for (const auto& [type, count] : dicEnemy) {
        const int32_t kept = std::min(count, room);
        capped.Set(type, kept);
        room -= std::max(kept, 0);
    }
    dicEnemy = std::move(capped);
}

LevelDataModule::LevelDataModule(LocalModels::LocalModelManager& tables) {
    for (const auto& row : tables.GetLevel_ItemModelInstance().GetAllElements()) {
        dicData[row->ID] = std::make_shared<LevelDataItem>(row);
        auto& last = row->IsRewardLevel == 1 ? lastReward : lastOrdinary;
        if (!last || row->ID > last->ID) last = row;
    }
}

std::shared_ptr<LevelDataItem> LevelDataModule::FindByPrefab(const std::string& prefab) const {
    for (const auto& [id, item] : dicData)
        if (item->DataTemp().Prefab == prefab) return item;
    return nullptr;
}

std::shared_ptr<LevelDataItem> LevelDataModule::GetData(int32_t id) const {
    auto found = dicData.find(id);
    return found == dicData.end() ? nullptr : found->second;
}
