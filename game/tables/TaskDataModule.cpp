/*
 * Loads the missions with their stored states, keeps the unfinished ones in a second map in table
 * order, and draws or completes missions from that map. Both maps share the same items, so a state
 * change shows in both.
 */
#include "game/tables/TaskDataModule.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameToolNumber.h"

namespace {

std::string StateKey(int32_t id) {
    return "Task_TaskState_" + std::to_string(id);
}

} // namespace

TaskDataItem::TaskDataItem(std::shared_ptr<const LocalModels::Bean::Task_Item> row)
    : dataTemp(std::move(row)), type(static_cast<TaskType>(dataTemp->Type)),
      taskState(static_cast<::TaskState>(umbra::Prefs::GetInt(StateKey(dataTemp->ID)).value_or(0))),
      rewardType(static_cast<ItemType>(dataTemp->RewardType)),
      rewardValue(GameTool::ToDouble(dataTemp->RewardValue)) {}

void TaskDataItem::SetState(::TaskState state) {
    // Field and store are updated before the event, so a handler that asks for the state gets the
    // new one.
    taskState = state;
    umbra::Prefs::SetInt(StateKey(dataTemp->ID), static_cast<int32_t>(state));
    EventManager::Call(EventNames::OnTaskStateChange, EventData(dataTemp->ID));
}

TaskDataModule::TaskDataModule(LocalModels::LocalModelManager& tables)
    : tableRead(tables.GetTask_ItemModelInstance().IsComplete()) {
    if (!tableRead) {
        umbra::log::Error("TaskDataModule: the mission table could not be read in full; this run has no "
                          "missions and the stored mission progress is kept as it is");
        return;
    }
    for (const auto& row : tables.GetTask_ItemModelInstance().GetAllElements()) {
        auto item = std::make_shared<TaskDataItem>(row);
        dicData[row->ID] = item;
        if (item->TaskState() == TaskState::NotFinished) dicNotFinishedData.Set(row->ID, item);
    }
}

std::shared_ptr<TaskDataItem> TaskDataModule::GetData(int32_t id) const {
    auto found = dicData.find(id);
    return found == dicData.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TaskDataItem>> TaskDataModule::GetDataArry(int total,
                                                                       const IsHeld& isHeld) const {
    std::vector<std::shared_ptr<TaskDataItem>> list;
    for (const auto& [id, item] : dicNotFinishedData) {
        if (total > 0 && static_cast<int>(list.size()) >= total) break;
        // SetState can be called on an item directly, which leaves it in the open map; the state
        // check filters such items out. An empty isHeld counts no mission as held.
        if ((isHeld && isHeld(id)) || item->TaskState() != TaskState::NotFinished) continue;
        list.push_back(item);
    }
    return list;
}

void TaskDataModule::SetComplete(int32_t taskID) {
    const auto* found = dicNotFinishedData.Find(taskID);
    if (!found || (*found)->TaskState() != TaskState::NotFinished) return;
    // Copies the shared pointer, because found points into the map's own storage and may dangle
    // once an entry is erased.
    const auto item = *found;
    // At the time of the event the mission is still in the open map, but its new state already
    // keeps GetDataArry from drawing it and makes a nested SetComplete return early.
    item->SetState(TaskState::Complete);
    dicNotFinishedData.Erase(taskID);
}
