/*
 * Fills two GameViews slots, so that a won level opens the result view and hands it the level, and
 * a death opens the restart view.
 */
#include "game/screens/ScreenHooks.h"

#include "game/gameplay/GameViews.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/ReStartUI.h"
#include "game/ui/view/UIManager.h"

namespace ScreenHooks {

void Install() {
    GameViews::OpenResult = [](LevelItem& levelItem) {
        if (GameResultUI* view = UIManager::getInstance().Open<GameResultUI>()) view->Show(&levelItem);
    };
    GameViews::OpenReStart = [] { UIManager::getInstance().Open<ReStartUI>(); };
}

} // namespace ScreenHooks
