/*
 * Fills the GameViews slots with lambdas that look up the main view at the moment of each call, so
 * nothing here holds a view pointer between requests. The gold and hit requests are logged and
 * dropped when GetView returns no view.
 */
#include "game/screens/MainUIHooks.h"

#include "engine/core/Log.h"
#include "game/gameplay/GameViews.h"
#include "game/screens/MainUI.h"
#include "game/ui/view/GameToolView.h"
#include "game/ui/view/UIManager.h"

#include <string>

namespace MainUIHooks {
namespace {

MainUI* OpenedMainUI(const char* request) {
    MainUI* view = UIManager::getInstance().GetView<MainUI>();
    if (!view) umbra::log::Error(std::string("MainUI is not loaded; skipped: ") + request);
    return view;
}

// The gold animation takes local points of the view, so world positions go through the view's own
// rectangle first; z is set to 0.
umbra::Vector3 OnMainUI(const MainUI& view, const umbra::Vector3& world) {
    const umbra::Vector2 local = GameTool::WorldToUI(world, view.rt.Get());
    return {local.x, local.y, 0};
}

} // namespace

void Install() {
    GameViews::OpenMainUI = [] { UIManager::getInstance().Open<MainUI>(); };
    GameViews::CloseAll = [] { UIManager::getInstance().OnCloseAll(); };
    GameViews::ShowGoldAnimation = [](double gold, const umbra::Vector3& fromWorld,
                                      const umbra::Vector3& toWorld) {
        if (MainUI* view = OpenedMainUI("flying gold"))
            view->ShowGoldAnimation(gold, OnMainUI(*view, fromWorld), OnMainUI(*view, toWorld), false);
    };
    GameViews::ShowHitEffect = [] {
        if (MainUI* view = OpenedMainUI("the hit flash")) view->ShowHitEffect();
    };
}

} // namespace MainUIHooks
