/*
 * Draws one held mission and turns its two buttons into a payout. RefreshItem stores the mission
 * and draws all of it; afterwards a state-change event for its id, or a counted video, redraws the
 * state alone. Both buttons end in ReceiveReward, the video one only after DoReward has counted
 * the video as progress. The mission is null until RefreshItem has supplied one, so the methods
 * that read it check it first.
 */
#include "game/screens/TaskItem.h"

#include "engine/core/ComponentRegistry.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameToolNumber.h"
#include "game/frame/GameToolShown.h"
#include "game/player/GameToolGold.h"
#include "game/player/GameToolLanguage.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ViewChild.h"
#include "game/services/SDKManager.h"
#include "game/ui/effects/UICurrencyCollect.h"

#include <cstdlib>
#include <string>

UMBRA_COMPONENT(TaskItem) {
    r.Base<UIBase>();
}

using GameTool::SetShown;

void TaskItem::InitView() {
    CheckObjDic(GetTransform());
    lblDes = ViewChild::Find<umbra::Text>(*this, "lblDes");
    btnCollect = ViewChild::Find<umbra::Button>(*this, "btnCollect");
    notFinished = ViewChild::Find<umbra::GameObject>(*this, "notFinished");
    btnVideo = ViewChild::Find<umbra::Button>(*this, "btnVideo");
    picCollectBg = ViewChild::Find<umbra::Image>(*this, "picCollectBg");
    lblRewardGold = ViewChild::Find<umbra::Text>(*this, "lblRewardGold");
    lblState = ViewChild::Find<umbra::Text>(*this, "lblState");
    ViewChild::Bind(*this, btnCollect, &TaskItem::OnBtnCollectClick);
    ViewChild::Bind(*this, btnVideo, &TaskItem::OnBtnVideoClick);
}

void TaskItem::OnActive() {
    EventManager::Add(EventNames::OnTaskStateChange, {this, &TaskItem::OnTaskStateChange});
}

void TaskItem::OnDisActive() {
    EventManager::Remove(EventNames::OnTaskStateChange, {this, &TaskItem::OnTaskStateChange});
}

void TaskItem::RefreshItem(std::shared_ptr<TaskDataItem> data) {
    taskData = std::move(data);
    // A null mission is stored, but the texts and buttons drawn last stay as they were.
    if (!taskData) return;
    RefreshTaskState();
    RefreshDes();
    if (umbra::Text* reward = lblRewardGold.Get())
        reward->text = GameTool::GoldToString(GameTool::ToDouble(taskData->DataTemp().RewardValue));
}

void TaskItem::RefreshDes() {
    // Des holds a text's number written in digits; atoi gives 0 when it does not begin with a
    // number.
    if (umbra::Text* des = lblDes.Get(); des && taskData)
        des->text = GameTool::ToLangeuage(std::atoi(taskData->DataTemp().Des.c_str()));
}

void TaskItem::RefreshLanguage() {
    RefreshDes();
}

void TaskItem::RefreshTaskState() {
    if (!taskData) return;
    const TaskState state = taskData->TaskState();
    const bool unfinished = state == TaskState::NotFinished;
    const bool video = taskData->Type() == TaskType::VideoNum;
    // The three conditions exclude one another, so at most one of these is shown: the collect
    // button when complete, and while unfinished the video button for a video mission or the mark
    // for the others.
    SetShown(btnCollect.Get(), state == TaskState::Complete);
    SetShown(btnVideo.Get(), video && unfinished);
    SetShown(notFinished.Get(), !video && unfinished);
    if (!unfinished) return;
    // An id with no stored progress counts as 0, so a mission with a Total of 5 starts at "0/5".
    const int32_t progress = PlayerInfo::getInstance().DicTaskID().Find(taskData->DataTemp().ID).value_or(0);
    if (umbra::Text* label = lblState.Get())
        label->text = std::to_string(progress) + "/" + std::to_string(taskData->DataTemp().Total);
}

void TaskItem::OnBtnCollectClick() {
    ReceiveReward();
}

void TaskItem::OnBtnVideoClick() {
    // The reward may arrive after this entry is gone, so the callback holds a Ref, which then
    // tests false, rather than a bare pointer.
    umbra::Ref<TaskItem> self = this;
    SDKManager::ShowVideo(ADTrigger::Task, [self] {
        if (self) self->DoReward();
    });
}

void TaskItem::DoReward() {
    if (!taskData) return;
    // Progress is counted before the payout, so a mission that this video completes is already
    // complete when its reward is asked for.
    PlayerInfo::getInstance().SetTaskProgress(taskData->Type(), 1);
    RedrawListedStates();
    ReceiveReward();
}

// A video counts for every held video mission, and one that moves without finishing raises no state
// change, so every entry of the list redraws its progress.
void TaskItem::RedrawListedStates() {
    umbra::Transform* list = GetTransform()->Parent();
    // An entry without a parent stands in no list, and nothing is redrawn then, this entry
    // included.
    if (!list) return;
    for (TaskItem* entry : list->GetGameObject()->GetComponentsInChildren<TaskItem>())
        entry->RefreshTaskState();
}

void TaskItem::OnTaskStateChange(const EventData& v) {
    // The event carries one mission's id and reaches every subscribed entry, so each compares it
    // with its own.
    if (taskData && v.As<int32_t>() == taskData->DataTemp().ID) RefreshTaskState();
}

void TaskItem::ReceiveReward() {
    if (!taskData) return;
    // Taken first: collecting replaces the mission, and this entry then shows its successor.
    const std::shared_ptr<TaskDataItem> collected = taskData;
    PlayerInfo::getInstance().OnReceivedTaskReward(collected->DataTemp().ID);
    const umbra::Vector3 from =
        btnCollect ? btnCollect->GetTransform()->LocalPosition() : umbra::Vector3(0, 0, 0);
    // The amount the coins stand for, truncated; amounts beyond an int fly as many coins as the largest one.
    UICurrencyCollect::Get(GameTool::TruncateToInt(collected->RewardValue()), from, {0, 0, 0},
                           GetTransform());
}
