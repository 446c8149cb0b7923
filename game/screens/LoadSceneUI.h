#pragma once
// The view shown while a scene loads: a bar and a percentage that run smoothly towards the loader's real
// progress, never ahead of it, and a completion action once the display has caught up with enough of it.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/TaskManager.h"
#include "game/ui/view/UIBase.h"

#include <functional>
#include <memory>

class LoadSceneUI : public UIBase {
public:
    /// Fastest the displayed progress moves, in full bars per second (a full bar takes at least 0.5 s).
    static constexpr float DisplaySpeed = 2.0f;

    umbra::Ref<umbra::Image> picSlider;
    umbra::Ref<umbra::Text> lblSlider;
    /// The running display routine.
    std::shared_ptr<TaskManager::TaskState> loadTask;
    /// Displayed progress, 0 to 1.
    float nowProgress = 0;
    /// Real progress reported by the loader, 0 to 1.
    float allProgress = 0;
    /// Real progress at which loading counts as done.
    float Proportion = 0;
    std::function<void()> onCompleteEvent;

    /// Prepares a load; with isReset the progress starts again from zero under a new display routine.
    void Init(float Proportion, std::function<void()> onCompleteEvent, bool isReset);
    /// The loader's real progress.
    void SetProgress(float p) { allProgress = p; }
    /// The reset part of Init on its own.
    void OnReset();
    /// Draws progress p on the bar and the caption.
    void RefreshProgress(float p);

    void InitView() override;
    void Close() override;

private:
    umbra::Routine Display(umbra::Ref<LoadSceneUI> self);
    /// One frame of the display.
    void Advance();
};
