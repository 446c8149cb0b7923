#pragma once
// The game's state machine: Ready (the level waits, the lobby shows, the tutorial runs), Gameing (a level
// is played) and End (it has just ended). Setting a state runs its work and then announces it, so
// listeners see the world the state made. It also owns the tutorial flag and the tutorial waypoint index.
#include "engine/routine/Routine.h"
#include "game/frame/SingletonMono.h"
#include "game/gameplay/GameState.h"

#include <cstdint>

class LevelItem;

class GameManager : public SingletonMono<GameManager> {
public:
    ::GameState _gameState = ::GameState::Ready;
    /// The tutorial waypoint the tutorial character walks to next; only the main screen moves it on.
    int32_t GuideIndex = 0;

    ::GameState GameState() const { return _gameState; }
    void GameState(::GameState state) { ChangeState(state); }
    /// True until the tutorial level has been played through (kept in the store).
    bool IsNewUserGuide() const;
    void IsNewUserGuide(bool value);

    /// Stores the state, even the current one again, and runs its work.
    void ChangeState(::GameState state);
    /// Runs the work of the current state, then raises OnGameStateChange with the state that work left.
    void RefreshGameState();
    /// Waits a second, then opens the result screen for the won level.
    umbra::Routine YieldOpenResult(LevelItem* levelItem);

private:
    void OnGameReady();
    void OnGameing();
    void OnGameEnd();
};
