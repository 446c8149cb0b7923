#include "game/screens/BackKey.h"

#include "engine/input/Input.h"
#include "engine/platform/Lifecycle.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameManager.h"
#include "game/player/GameToolLanguage.h"
#include "game/screens/MainUI.h"
#include "game/ui/popup/PopupBoxManager.h"
#include "game/ui/view/UIManager.h"

#include <string>

namespace {

/// The button of each screen that stands for the back key there.
struct BackButton {
    const char* view;
    const char* button;
};
// Popups first: they stand above every screen while they show.
constexpr BackButton PopupButtons[] = {{"PopupBoxYesOrNoUI", "btnNo"}, {"PopupBoxYesUI", "btnYes"}};
constexpr BackButton ScreenButtons[] = {
    {"SkinUI", "btnBack"},    {"TaskUI", "btnBack"},       {"GameResultUI", "btnCollect"},
    {"OffLineUI", "btnCollect"}, {"ReStartUI", "btnQuit"},
};

// The game's own emblem: the question is about the whole game, not about a reward.
constexpr const char* QuitIcon = "MainLogo";

/// Presses the named button of an open view, as a finger would: only a shown, interactable one. True
/// when the view was open, so that the key stops there even if its button is not ready yet.
bool PressIn(UIBase* view, const char* button) {
    if (!view) return false;
    if (auto* target = view->GetChildElement<umbra::Button>(button))
        if (target->GetGameObject()->ActiveInHierarchy()) target->Press();
    return true;
}

bool PressOpenPopup() {
    for (const BackButton& popup : PopupButtons)
        if (PressIn(UIManager::getInstance().OpenView(popup.view), popup.button)) return true;
    return false;
}

bool Named(const UIBase& view, const char* name) {
    return view.ViewName().find(name) != std::string::npos;
}

bool PressScreenButton(UIBase& top) {
    for (const BackButton& screen : ScreenButtons)
        if (Named(top, screen.view)) return PressIn(&top, screen.button);
    return false;
}

void AskToQuit() {
    PopupBoxData question;
    question.PopupBoxType = PopupBoxType::YesOrNo;
    question.title = GameTool::ToLangeuage(BackKey::QuitTitleText);
    question.info = GameTool::ToLangeuage(BackKey::QuitInfoText);
    question.btnYesText = GameTool::ToLangeuage(BackKey::QuitYesText);
    question.btnNoText = GameTool::ToLangeuage(BackKey::QuitNoText);
    question.iconName = QuitIcon;
    question.btnYesEvent = [] { umbra::Lifecycle::PostQuit(); };
    PopupBoxManager::Show(question);
}

void PressOnMainScreen(MainUI& main) {
    if (main.SettingActive()) {
        main.SettingActive(false);
        return;
    }
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (game->GameState() == GameState::Ready) AskToQuit();
    // Leaving a level is giving it up; the level flow then brings back the lobby of the same level.
    else if (game->GameState() == GameState::Gameing) game->ChangeState(GameState::End);
}

} // namespace

void BackKey::OnAfterUpdate(float) {
    const umbra::Input* input = umbra::Input::Find();
    if (input && input->GetKeyDown(umbra::Key::Back)) Press();
}

void BackKey::Press() {
    if (PressOpenPopup()) return;
    UIBase* top = nullptr;
    UIManager::getInstance().GetMaxOrder(top);
    // Under the loading screen, or before any screen is up, there is nothing to leave.
    if (!top || PressScreenButton(*top)) return;
    if (auto* main = dynamic_cast<MainUI*>(top)) PressOnMainScreen(*main);
}
