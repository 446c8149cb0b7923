#pragma once
// The guard kinds, by id and by type.
#include "game/tables/DataModuleBase.h"
#include "game/tables/EnemyType.h"
#include "game/tables/format/Enemy_Item.h"
#include "game/tables/format/LocalModelManager.h"

#include <map>
#include <memory>
#include <unordered_map>

class EnemyDataItem : public DataItemBase {
public:
    explicit EnemyDataItem(std::shared_ptr<const LocalModels::Bean::Enemy_Item> row);

    const LocalModels::Bean::Enemy_Item& DataTemp() const { return *dataTemp; }
    ::EnemyType EnemyType() const { return enemyType; }
    /// The row's Reward as a number, 0 when it is no number.
    double RewardGold() const { return rewardGold; }

private:
    std::shared_ptr<const LocalModels::Bean::Enemy_Item> dataTemp;
    ::EnemyType enemyType;
    double rewardGold;
};

class EnemyDataModule : public DataModule<EnemyDataModule> {
public:
    static constexpr const char* ClassName = "EnemyDataModule";

    explicit EnemyDataModule(LocalModels::LocalModelManager& tables);

    std::shared_ptr<EnemyDataItem> GetData(int32_t id) const;
    /// The last row of that type in the table, nothing when the table has none.
    std::shared_ptr<EnemyDataItem> GetData(EnemyType type) const;

private:
    std::unordered_map<int32_t, std::shared_ptr<EnemyDataItem>> dicData;
    std::map<EnemyType, std::shared_ptr<EnemyDataItem>> dicTypeData;
};
