#pragma once
// The levels by level number, each with its guard mix.
#include "game/tables/DataModuleBase.h"
#include "game/tables/OrderedMap.h"
#include "game/tables/format/Level_Item.h"
#include "game/tables/format/LocalModelManager.h"

#include <memory>
#include <unordered_map>

class LevelDataItem : public DataItemBase {
public:
    explicit LevelDataItem(std::shared_ptr<const LocalModels::Bean::Level_Item> row);

    const LocalModels::Bean::Level_Item& DataTemp() const { return *dataTemp; }
    /// Guard count by guard type as the table counts it (from 1), in the order the types first appear.
    const OrderedMap<int32_t, int32_t>& DicEnemy() const { return dicEnemy; }

private:
    void CapGuards();

    std::shared_ptr<const LocalModels::Bean::Level_Item> dataTemp;
    OrderedMap<int32_t, int32_t> dicEnemy;
};

class LevelDataModule : public DataModule<LevelDataModule> {
public:
    static constexpr const char* ClassName = "LevelDataModule";

    explicit LevelDataModule(LocalModels::LocalModelManager& tables);

    /// The level of that number, nothing when the table has none.
    std::shared_ptr<LevelDataItem> GetData(int32_t id) const;
    /// The row of the highest level number among the reward levels or the others; nullptr when the
    /// table has none of that kind. What levels past the table follow.
    const LocalModels::Bean::Level_Item* LastRow(bool reward) const {
        return (reward ? lastReward : lastOrdinary).get();
    }
    /// The row whose Prefab is this name; nullptr when none is.
    std::shared_ptr<LevelDataItem> FindByPrefab(const std::string& prefab) const;

private:
    std::unordered_map<int32_t, std::shared_ptr<LevelDataItem>> dicData;
    std::shared_ptr<const LocalModels::Bean::Level_Item> lastOrdinary;
    std::shared_ptr<const LocalModels::Bean::Level_Item> lastReward;
};
