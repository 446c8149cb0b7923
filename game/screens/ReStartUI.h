#pragma once
// The screen after the assassin's death: a revive in the same level for a rewarded video, or the level
// given up, by the player or when five seconds of play have passed.
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/TaskManager.h"
#include "game/ui/view/UIBase.h"

#include <memory>

class ReStartUI : public UIBase {
public:
    /// Seconds of play before the level is given up.
    static constexpr float CloseSeconds = 5.0f;

    umbra::Ref<umbra::Button> btnReStart;
    umbra::Ref<umbra::Button> btnQuit;
    /// The countdown bar, filled from 0 to 1.
    umbra::Ref<umbra::Image> picSliderValue;
    /// The running countdown; none once the screen has revived, given up or closed.
    std::shared_ptr<TaskManager::TaskState> task;
    /// Seconds of play counted since the screen opened.
    float closeTime = 0;

    /// Starts the countdown from zero.
    void Open() override;
    /// Ends the countdown, however the screen closes.
    void Close() override;
    /// Asks for the revive video; the revive comes only when the video pays out.
    void OnBtnReStartClick();
    /// Revives the assassin and goes on with the level. A reward arriving once the level was given up
    /// (the countdown ran out or the player quit) is refused: that level is over.
    void Restart();
    /// Gives the level up.
    void OnBtnQuitClick();
    /// The countdown: counts frame time, so it stands still while the game is in the background.
    umbra::Routine YieldClose(umbra::Ref<ReStartUI> self);

    void InitView() override;

private:
    void StopCountdown();
    void ShowProgress();
    static void GiveUp();
};
