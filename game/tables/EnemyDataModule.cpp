/*
 * Turns enemy rows into shared items and indexes them by row ID and by guard type. Rows with a
 * type outside the known range are logged and skipped before an item is made, so both lookups
 * return null for them.
 */
#include "game/tables/EnemyDataModule.h"

#include "engine/core/Log.h"
#include "game/frame/GameToolNumber.h"

// Table types count from 1 and the enumeration from 0, so type 1 becomes value 0. The later
// initialisers read dataTemp because row has been moved from, so dataTemp must be declared before
// them.
EnemyDataItem::EnemyDataItem(std::shared_ptr<const LocalModels::Bean::Enemy_Item> row)
    : dataTemp(std::move(row)), enemyType(static_cast<::EnemyType>(dataTemp->Type - 1)),
      rewardGold(GameTool::ToDouble(dataTemp->Reward)) {}

// A row of a type the game does not know has no guard to describe; counting it from 0 would also overflow
// for the lowest numbers.
EnemyDataModule::EnemyDataModule(LocalModels::LocalModelManager& tables) {
    using Row = LocalModels::Bean::Enemy_Item;
    for (const auto& row : tables.GetEnemy_ItemModelInstance().GetAllElements()) {
        if (row->Type < Row::FirstType || row->Type > Row::LastType) {
            umbra::log::Error("Enemy_Item " + std::to_string(row->ID) + ": guard type " +
                              std::to_string(row->Type) + " is not between " +
                              std::to_string(Row::FirstType) + " and " + std::to_string(Row::LastType) +
                              "; the row is left out");
            continue;
        }
        auto item = std::make_shared<EnemyDataItem>(row);
        dicData[row->ID] = item;
        // When several rows share a type, the last one answers the lookup by type; the others can
        // still be found by ID.
        dicTypeData[item->EnemyType()] = item;
    }
}

std::shared_ptr<EnemyDataItem> EnemyDataModule::GetData(int32_t id) const {
    auto found = dicData.find(id);
    return found == dicData.end() ? nullptr : found->second;
}

std::shared_ptr<EnemyDataItem> EnemyDataModule::GetData(EnemyType type) const {
    auto found = dicTypeData.find(type);
    return found == dicTypeData.end() ? nullptr : found->second;
}
