#pragma once
// The missions with their persisted states, and the open set new missions are drawn from.
#include "game/tables/DataModuleBase.h"
#include "game/tables/ItemType.h"
#include "game/tables/OrderedMap.h"
#include "game/tables/TaskType.h"
#include "game/tables/format/LocalModelManager.h"
#include "game/tables/format/Task_Item.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TaskDataItem : public DataItemBase {
public:
    /// The state comes from the store (NotFinished when absent).
    explicit TaskDataItem(std::shared_ptr<const LocalModels::Bean::Task_Item> row);

    const LocalModels::Bean::Task_Item& DataTemp() const { return *dataTemp; }
    TaskType Type() const { return type; }
    ::TaskState TaskState() const { return taskState; }
    ItemType RewardType() const { return rewardType; }
    /// The row's RewardValue as a number, 0 when it is no number.
    double RewardValue() const { return rewardValue; }

    /// Persists the state and raises OnTaskStateChange with the mission's ID.
    void SetState(::TaskState state);

private:
    std::shared_ptr<const LocalModels::Bean::Task_Item> dataTemp;
    TaskType type;
    ::TaskState taskState;
    ItemType rewardType;
    double rewardValue;
};

class TaskDataModule : public DataModule<TaskDataModule> {
public:
    static constexpr const char* ClassName = "TaskDataModule";
    /// Tells whether the player profile holds the mission of that ID.
    using IsHeld = std::function<bool(int32_t)>;

    /// A mission table that stopped early gives a module without missions: drawing from a part of the
    /// table would replace the stored progress of the missions that were cut off.
    explicit TaskDataModule(LocalModels::LocalModelManager& tables);

    /// Whether the mission table was read in full; when not, this run has no missions.
    bool IsTableRead() const { return tableRead; }

    std::shared_ptr<TaskDataItem> GetData(int32_t id) const;
    /// Up to total open missions (every one when total is 0 or less), in table order, leaving out the
    /// held ones and any that are no longer NotFinished.
    std::vector<std::shared_ptr<TaskDataItem>> GetDataArry(int total, const IsHeld& isHeld) const;
    /// Completes an open, unfinished mission and takes it out of the open set; anything else is ignored.
    void SetComplete(int32_t taskID);

private:
    bool tableRead;
    std::unordered_map<int32_t, std::shared_ptr<TaskDataItem>> dicData;
    OrderedMap<int32_t, std::shared_ptr<TaskDataItem>> dicNotFinishedData;
};
