#include "game/screens/LoadSceneUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

#include <string>

UMBRA_COMPONENT(LoadSceneUI) { r.Base<UIBase>(); }

void LoadSceneUI::InitView() {
    CheckObjDic(GetTransform());
    picSlider = GetChildElement<umbra::Image>("picSlider");
    lblSlider = GetChildElement<umbra::Text>("lblSlider");
}

void LoadSceneUI::Init(float proportion, std::function<void()> completeEvent, bool isReset) {
    if (isReset) {
        OnReset();
        loadTask = TaskManager::CreateTask(Display(this), true);
    }
    Proportion = proportion;
    onCompleteEvent = std::move(completeEvent);
}

void LoadSceneUI::OnReset() {
    onCompleteEvent = nullptr;
    nowProgress = allProgress = Proportion = 0;
}

void LoadSceneUI::RefreshProgress(float p) {
    if (umbra::Image* bar = picSlider.Get()) bar->fillAmount = p;
    if (umbra::Text* caption = lblSlider.Get())
        caption->text = "(" + std::to_string(static_cast<int>(p * 100.0f)) + "%)";
}

// Runs on the task runner's host, so it holds the view weakly: a view destroyed under it ends it.
umbra::Routine LoadSceneUI::Display(umbra::Ref<LoadSceneUI> self) {
    co_yield umbra::Wait::Frame();
    while (self) {
        self->Advance();
        co_yield umbra::Wait::Frame();
    }
}

void LoadSceneUI::Advance() {
    nowProgress += DisplaySpeed * umbra::Time::DeltaTime();
    if (nowProgress > allProgress) nowProgress = allProgress;
    RefreshProgress(nowProgress);
    if (allProgress >= Proportion && nowProgress >= allProgress) {
        nowProgress = Proportion;
        // A copy: the action usually closes this view, which drops the stored one while it runs.
        if (std::function<void()> complete = onCompleteEvent) complete();
    }
}

void LoadSceneUI::Close() {
    onCompleteEvent = nullptr;
    if (loadTask) loadTask->Stop();
}
