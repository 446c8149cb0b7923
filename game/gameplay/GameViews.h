#pragma once
// What the play code asks of the screens. The screens build on the play code (they read the state
// machine, the level and the assassin), so the play code reaches them only through these hooks, which
// GameApp connects at start-up; while one is empty the request is skipped, which lets the play code run
// in tests without any screen.
#include "engine/core/Math.h"

#include <functional>

class LevelItem;

struct GameViews {
    /// Opens the main screen (every Ready).
    static inline std::function<void()> OpenMainUI;
    /// Closes every open view but the main screen (a level starts).
    static inline std::function<void()> CloseAll;
    /// Opens the result screen for a won level and fills it from the level.
    static inline std::function<void(LevelItem& levelItem)> OpenResult;
    /// Opens the restart screen (the assassin died).
    static inline std::function<void()> OpenReStart;
    /// Flies gold on the main screen from one world position to another.
    static inline std::function<void(double gold, const umbra::Vector3& fromWorld, const umbra::Vector3& toWorld)>
        ShowGoldAnimation;
    /// Flashes the main screen's hit effect (the assassin was struck).
    static inline std::function<void()> ShowHitEffect;
};
