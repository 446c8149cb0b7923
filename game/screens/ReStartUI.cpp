/*
 * Runs a countdown as a frame-by-frame routine and ends it in one of three ways: a revive, a quit,
 * or running out. The task field is the state they share: while it is set, the player can still be
 * revived. Quitting and running out both clear it, close the screen and move the game to its End
 * state.
 */
#include "game/screens/ReStartUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/ViewChild.h"
#include "game/services/SDKManager.h"
#include "game/ui/view/UIManager.h"

UMBRA_COMPONENT(ReStartUI) {
    r.Base<UIBase>();
}

void ReStartUI::InitView() {
    CheckObjDic(GetTransform());
    btnReStart = ViewChild::Find<umbra::Button>(*this, "btnVideo");
    btnQuit = ViewChild::Find<umbra::Button>(*this, "btnQuit");
    picSliderValue = ViewChild::Find<umbra::Image>(*this, "picSliderValue");
    ViewChild::Bind(*this, btnReStart, &ReStartUI::OnBtnReStartClick);
    ViewChild::Bind(*this, btnQuit, &ReStartUI::OnBtnQuitClick);
}

void ReStartUI::Open() {
    // Shown again while it counts (a second death before it closed): one countdown, from zero.
    StopCountdown();
    closeTime = 0;
    ShowProgress();
    // Must follow the reset of closeTime, because the routine counts on from whatever value it
    // finds there.
    task = TaskManager::CreateTask(YieldClose(this), true);
}

void ReStartUI::Close() {
    StopCountdown();
}

// Runs on the task runner's host, so it holds the view weakly.
umbra::Routine ReStartUI::YieldClose(umbra::Ref<ReStartUI> self) {
    // The view is tested again after each wait, since it can be destroyed between two frames. With
    // frames of 0.1 s the loop ends after about 50 of them.
    while (self && self->closeTime < CloseSeconds) {
        co_yield umbra::Wait::Frame();
        if (!self) co_return;
        self->closeTime += umbra::Time::DeltaTime();
        self->ShowProgress();
    }
    if (!self) co_return;
    // Cleared before the screen closes, so that StopCountdown finds no task and does not stop the
    // routine it is being called from, which still has to reach GiveUp.
    self->task = nullptr;
    UIManager::getInstance().Close<ReStartUI>();
    GiveUp();
}

void ReStartUI::ShowProgress() {
    if (umbra::Image* bar = picSliderValue.Get()) bar->fillAmount = closeTime / CloseSeconds;
}

void ReStartUI::OnBtnReStartClick() {
    umbra::Ref<ReStartUI> self = this;
    SDKManager::ShowVideo(ADTrigger::ReStartGame, [self] {
        if (self) self->Restart();
    });
}

void ReStartUI::Restart() {
    // A missing task means the countdown has already ended, so a late reward must not revive the
    // player.
    if (!task) {
        umbra::log::Info("ReStartUI: a revive arrived after the level was given up; the level stays lost");
        return;
    }
    StopCountdown();
    PlayerInfo::getInstance().Restart();
    UIManager::getInstance().Close<ReStartUI>();
}

void ReStartUI::OnBtnQuitClick() {
    StopCountdown();
    UIManager::getInstance().Close<ReStartUI>();
    GiveUp();
}

void ReStartUI::StopCountdown() {
    // The field is emptied before Stop is called, so a repeated call finds nothing and does
    // nothing.
    if (std::shared_ptr<TaskManager::TaskState> running = std::exchange(task, nullptr)) running->Stop();
}

void ReStartUI::GiveUp() {
    GameManager::Instance()->ChangeState(GameState::End);
}
