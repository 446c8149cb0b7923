/*
 * Turns requests from the play code and the profile into calls on views and on the assassin's
 * component. The object keeps no state: targets are looked up again for each request. A missing
 * main screen is logged as an error, a missing assassin is passed over silently.
 */
#include "game/root/GameAnswers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/gameplay/PlayerControl.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/ReStartUI.h"
#include "game/ui/popup/RewardBox.h"
#include "game/ui/view/GameToolView.h"
#include "game/ui/view/UIManager.h"

#include <string>

namespace {

MainUI* OpenedMainUI(const char* request) {
    MainUI* view = UIManager::getInstance().GetView<MainUI>();
    if (!view) umbra::log::Error(std::string("MainUI is not loaded; skipped: ") + request);
    return view;
}

// Both ends of a gold flight go through this, so they share the local space of the view's rt; z is
// set to 0 to drop the depth left over from the world.
umbra::Vector3 OnMainUI(const MainUI& view, const umbra::Vector3& world) {
    const umbra::Vector2 local = GameTool::WorldToUI(world, view.rt.Get());
    return {local.x, local.y, 0};
}

// The assassin of the loaded main scene, hidden or not (the tutorial hides it); none while the loading
// scene is alone.
PlayerControl* LoadedActor() {
    return umbra::Engine::Current().FindObjectOfType<PlayerControl>(true);
}

} // namespace

void GameAnswers::OpenMainUI() {
    UIManager::getInstance().Open<MainUI>();
}

void GameAnswers::CloseAll() {
    UIManager::getInstance().OnCloseAll();
}

void GameAnswers::OpenResult(LevelItem& levelItem) {
    // The view receives a bare pointer, so the level item must outlive the view's use of it.
    if (GameResultUI* view = UIManager::getInstance().Open<GameResultUI>()) view->Show(&levelItem);
}

void GameAnswers::OpenReStart() {
    UIManager::getInstance().Open<ReStartUI>();
}

void GameAnswers::ShowGoldAnimation(double gold, const umbra::Vector3& fromWorld,
                                    const umbra::Vector3& toWorld) {
    if (MainUI* view = OpenedMainUI("flying gold"))
        view->ShowGoldAnimation(gold, OnMainUI(*view, fromWorld), OnMainUI(*view, toWorld), false);
}

void GameAnswers::ShowHitEffect() {
    if (MainUI* view = OpenedMainUI("the hit flash")) view->ShowHitEffect();
}

void GameAnswers::ShowRewardBox(ItemType type, double value) {
    RewardBox::Show(type, value);
}

void GameAnswers::RetintActor() {
    // Having no assassin is normal while the loading scene is alone, hence no error.
    if (PlayerControl* actor = LoadedActor()) actor->SetActorColor(false);
}

void GameAnswers::ShowRevivedActor() {
    if (PlayerControl* actor = LoadedActor()) actor->OnRestart();
}
