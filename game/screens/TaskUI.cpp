/*
 * Lists the held missions and keeps the list current while the screen is active. Opening the
 * screen and the received-reward event both lead to RefreshTask, which hides the old entries and
 * fills them again from the player's held missions. The event is heard only between OnActive and
 * OnDisActive.
 */
#include "game/screens/TaskUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ScreenList.h"
#include "game/screens/ViewChild.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"
#include "game/ui/view/UIManager.h"

#include <string>

UMBRA_COMPONENT(TaskUI) {
    r.Base<UIBase>();
}

void TaskUI::InitView() {
    CheckObjDic(GetTransform());
    content = ViewChild::Find<umbra::Transform>(*this, "Content");
    btnBack = ViewChild::Find<umbra::Button>(*this, "btnBack");
    ViewChild::Bind(*this, btnBack, &TaskUI::OnBtnBackClick);
}

void TaskUI::OnActive() {
    EventManager::Add(EventNames::OnReceivedTaskReward, {this, &TaskUI::OnReceivedTaskReward});
}

void TaskUI::OnDisActive() {
    EventManager::Remove(EventNames::OnReceivedTaskReward, {this, &TaskUI::OnReceivedTaskReward});
}

void TaskUI::Open() {
    SDKManager::LogEvent(PointName::entermission, "");
    RefreshTask();
}

void TaskUI::RefreshTask() {
    ScreenList::HideAll(listTaskItem);
    auto missions = PlayerInfo::TaskDataModule();
    // The entries are hidden already, so without the mission table the screen shows an empty list.
    if (!missions) return;
    // Counts listed missions, not held ones, so a skipped mission leaves no gap: with ids 4, 9 and
    // 7 held and no row for 9, missions 4 and 7 take entries 0 and 1.
    size_t j = 0;
    for (const auto& [id, progress] : PlayerInfo::getInstance().DicTaskID()) {
        std::shared_ptr<TaskDataItem> mission = missions->GetData(id);
        if (!mission) {
            umbra::log::Error("TaskUI: the held mission " + std::to_string(id) +
                              " has no row; it is not listed");
            continue;
        }
        if (TaskItem* item = ScreenList::ShowEntry(listTaskItem, j++, content.Get()))
            item->RefreshItem(mission);
    }
}

void TaskUI::OnReceivedTaskReward(const EventData&) {
    RefreshTask();
}

void TaskUI::OnBtnBackClick() {
    UIManager::getInstance().Close<TaskUI>();
}
