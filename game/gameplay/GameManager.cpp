/*
 * Runs the work that belongs to each phase of play, then announces the phase through the event
 * manager. Ready and Gameing pass the call on to the map, the assassin and the screens, while End
 * tells a won level from a lost one. A win is stored at once and its result screen follows from a
 * delayed task, with the state left at End; a loss goes back through Ready within the same call.
 */
#include "game/gameplay/GameManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/PlayRequests.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"
#include "game/player/UnpaidResult.h"
#include "game/services/SDKManager.h"

#include <string>

UMBRA_COMPONENT(GameManager) {
    r.Base<umbra::Behaviour>().Field("isDontDestroy", &GameManager::isDontDestroy);
}

namespace {

constexpr const char* NewUserGuideKey = "NewUserGuide";
constexpr float ResultDelaySeconds = 1.0f;

// Gives 0 when there is no level or it has no data, so that case is logged as "0" and is not taken
// for the tutorial, whose ID is 1.
int32_t LevelId(const LevelItem* level) {
    return level && level->DataTemp() ? level->DataTemp()->DataTemp().ID : 0;
}

std::string LevelIdText(const LevelItem* level) {
    return std::to_string(LevelId(level));
}

bool IsTutorialLevel(const LevelItem* level) {
    return LevelId(level) == 1;
}

} // namespace

bool GameManager::IsNewUserGuide() const {
    // With nothing stored yet the second argument is the answer, so a fresh store counts as a new
    // user.
    return PlayerPrefsTools::GetData(NewUserGuideKey, true);
}

void GameManager::IsNewUserGuide(bool value) {
    PlayerPrefsTools::SetData(NewUserGuideKey, value);
}

void GameManager::ChangeState(::GameState state) {
    _gameState = state;
    RefreshGameState();
}

// The announcement carries the state as the work left it, so a failed End that fell back to Ready is
// heard as Ready (twice: once from inside, once here).
void GameManager::RefreshGameState() {
    switch (_gameState) {
    case ::GameState::Ready:
        OnGameReady();
        break;
    case ::GameState::Gameing:
        OnGameing();
        break;
    case ::GameState::End:
        OnGameEnd();
        break;
    }
    EventManager::Call(EventNames::OnGameStateChange, EventData(_gameState));
}

void GameManager::OnGameReady() {
    MapControl::Instance()->Init();
    PlayRequests::Get().OpenMainUI();
    PlayerControl::Instance()->Init();
}

void GameManager::OnGameing() {
    PlayerInfo::getInstance().StartGame();
    PlayerControl::Instance()->StartGame();
    MapControl::Instance()->StartGame();
    PlayRequests::Get().CloseAll();
}

void GameManager::OnGameEnd() {
    MapControl* map = MapControl::Instance();
    map->GameEnd();
    PlayerControl::Instance()->OnGameEnd();
    umbra::Ref<LevelItem> level = map->CurrLevelItem();
    // An empty level takes the losing path below, just like an incomplete one.
    if (level && level->IsComplete()) {
        SDKManager::LogEvent("completeLevel", LevelIdText(level.Get()));
        // The level counts as passed with its gold still to collect: both reach the store as one change.
        {
            umbra::WritesTogether together;
            if (IsTutorialLevel(level.Get())) IsNewUserGuide(false);
            PlayerInfo::getInstance().LevelComplete();
            UnpaidResult::Keep({LevelId(level.Get()), level->RewardGold()});
        }
        TaskManager::CreateTask(YieldOpenResult(level.Get()), true);
        return;
    }
    // Losing the tutorial level clears the flag too, and before the Ready work, which opens the
    // main screen.
    if (IsTutorialLevel(level.Get())) IsNewUserGuide(false);
    _gameState = ::GameState::Ready;
    RefreshGameState();
    SDKManager::LogEvent("faildLevel", LevelIdText(map->CurrLevelItem()));
}

umbra::Routine GameManager::YieldOpenResult(LevelItem* levelItem) {
    umbra::Ref<LevelItem> level = levelItem;
    co_yield umbra::Wait::Seconds(ResultDelaySeconds);
    // The level may be destroyed during the wait; the Ref then tests false and no screen opens.
    if (level) PlayRequests::Get().OpenResult(*level);
}
