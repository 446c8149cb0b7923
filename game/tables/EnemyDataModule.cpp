#include "game/tables/EnemyDataModule.h"

#include "game/player/NumberFormat.h"

EnemyDataItem::EnemyDataItem(std::shared_ptr<const LocalModels::Bean::Enemy_Item> row)
    : dataTemp(std::move(row)), enemyType(static_cast<::EnemyType>(dataTemp->Type - 1)),
      rewardGold(GameTool::ToDouble(dataTemp->Reward)) {}

EnemyDataModule::EnemyDataModule(LocalModels::LocalModelManager& tables) {
    for (const auto& row : tables.GetEnemy_ItemModelInstance().GetAllElements()) {
        auto item = std::make_shared<EnemyDataItem>(row);
        dicData[row->ID] = item;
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
