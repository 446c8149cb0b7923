#pragma once
// What the play code asks of the layers above it, with what the profile asks (the base). The screens
// build on the play code (they read the state machine, the level and the assassin), so the play code
// reaches them only through this interface. The game answers both with one implementation, installed in
// one line at start-up; until then each request is skipped and logged once a run, which lets the play
// code run in tests without any screen (tests install a recording fake instead when they look).
#include "engine/core/Math.h"
#include "game/player/ProfileRequests.h"

#include <memory>

class LevelItem;

class PlayRequests : public ProfileRequests {
public:
    /// Opens the main screen (every Ready).
    virtual void OpenMainUI() = 0;
    /// Closes every open view but the main screen (a level starts).
    virtual void CloseAll() = 0;
    /// Opens the result screen for a won level and fills it from the level.
    virtual void OpenResult(LevelItem& levelItem) = 0;
    /// Opens the restart screen (the assassin died).
    virtual void OpenReStart() = 0;
    /// Flies gold on the main screen from one world position to another.
    virtual void ShowGoldAnimation(double gold, const umbra::Vector3& fromWorld,
                                   const umbra::Vector3& toWorld) = 0;
    /// Flashes the main screen's hit effect (the assassin was struck).
    virtual void ShowHitEffect() = 0;

    /// The installed answers; without them, answers that skip each request and log it once a run.
    static PlayRequests& Get();
    /// Answers the play code's and the profile's requests with these for this run (the engine's start
    /// and end uninstall them).
    static void Install(std::shared_ptr<PlayRequests> answers);
};
