#pragma once
// One held mission on the mission screen: description, reward, progress, and the collect or video button
// that fits its state.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/EventData.h"
#include "game/tables/TaskDataModule.h"
#include "game/ui/view/UIBase.h"

#include <memory>

class TaskItem : public UIBase {
public:
    umbra::Ref<umbra::Text> lblDes;
    umbra::Ref<umbra::Button> btnCollect;
    /// The mark of an ordinary mission still in progress.
    umbra::Ref<umbra::GameObject> notFinished;
    umbra::Ref<umbra::Button> btnVideo;
    umbra::Ref<umbra::Image> picCollectBg;
    umbra::Ref<umbra::Text> lblRewardGold;
    umbra::Ref<umbra::Text> lblState;

    void InitView() override;
    void OnActive() override;
    void OnDisActive() override;

    /// Shows this mission: its description, its reward and its state.
    void RefreshItem(std::shared_ptr<TaskDataItem> taskData);
    /// The buttons and mark for the mission's state, and its progress while it is unfinished.
    void RefreshTaskState();
    /// Collects the mission's reward (the mission is replaced) and flies its coins.
    void OnBtnCollectClick();
    /// Asks for the video that counts for video missions.
    void OnBtnVideoClick();
    /// The video's reward: every video mission counts one, and this one is paid if that completed it.
    void DoReward();
    void OnTaskStateChange(const EventData& v);
    /// The description follows the new language.
    void RefreshLanguage() override;

    const std::shared_ptr<TaskDataItem>& TaskData() const { return taskData; }

private:
    void RefreshDes();
    /// Redraws the state of every shown entry of the list this entry is in.
    void RedrawListedStates();
    /// Pays the mission if it is complete, then flies its reward's coins from the collect button.
    void ReceiveReward();

    std::shared_ptr<TaskDataItem> taskData;
};
