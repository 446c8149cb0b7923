#pragma once
// The mission screen: the held missions in held order, one entry each, rebuilt on every opening and after
// every collected reward.
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/frame/EventData.h"
#include "game/screens/TaskItem.h"
#include "game/ui/view/UIBase.h"

#include <vector>

class TaskUI : public UIBase {
public:
    umbra::Ref<umbra::Transform> content;
    umbra::Ref<umbra::Button> btnBack;
    std::vector<umbra::Ref<TaskItem>> listTaskItem;

    void InitView() override;
    void OnActive() override;
    void OnDisActive() override;
    /// Logs the visit and rebuilds the list.
    void Open() override;

    /// One entry per held mission in held order, reusing the entries made before.
    void RefreshTask();
    void OnReceivedTaskReward(const EventData& v);
    void OnBtnBackClick();
};
