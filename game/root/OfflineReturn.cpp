#include "game/root/OfflineReturn.h"

#include "engine/core/Engine.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/GameManager.h"
#include "game/player/OfflineEarnings.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/screens/OffLineUI.h"
#include "game/ui/UIManager.h"

#include <algorithm>

namespace {

OfflineEarnings::ClockReading Now() {
    return {GameTool::GetTime(), GameTool::IsServerTimeDownload};
}

OfflineEarnings::ClockReading Departure() {
    return {static_cast<int64_t>(GameApp::OffLineTime()),
            PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineClockKey, false)};
}

// GameApp stamps the departure time itself; this records which clock that reading came from.
void RecordDepartureClock() {
    PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineClockKey, GameTool::IsServerTimeDownload);
}

void RestampDeparture(OfflineEarnings::ClockReading now) {
    GameApp::SetOffLineTime(static_cast<double>(now.seconds));
    PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineClockKey, now.onServerClock);
}

} // namespace

void OfflineReturn::Install() {
    EventManager::Add(EventNames::APPLICATION_PAUSE, {this, &OfflineReturn::OnApplicationPause});
    EventManager::Add(EventNames::APPLICATION_Quit, {this, &OfflineReturn::OnApplicationQuit});
    EventManager::Add(EventNames::OnGameStateChange, {this, &OfflineReturn::OnGameStateChange});
    // GameApp has sent the start-up request before this; its end is the first one of the run.
    TaskManager::CreateTask(MeasureAfterTimeRequest(0), true);
}

void OfflineReturn::OnApplicationPause(const EventData& data) {
    if (data.As<bool>()) {
        RecordDepartureClock();
        return;
    }
    const int requestsDone = GameTool::TimeRequestsDone;
    GameTool::GetServetTime();
    TaskManager::CreateTask(MeasureAfterTimeRequest(requestsDone), true);
}

void OfflineReturn::OnApplicationQuit(const EventData& /*data*/) {
    RecordDepartureClock();
}

void OfflineReturn::OnGameStateChange(const EventData& /*data*/) {
    OfferOnMainScreen();
}

umbra::Routine OfflineReturn::MeasureAfterTimeRequest(int requestsDoneBefore) {
    while (GameTool::TimeRequestsDone <= requestsDoneBefore)
        co_yield umbra::Wait::Frame();
    Measure();
}

void OfflineReturn::Measure() {
    const OfflineEarnings::ClockReading now = Now();
    const int64_t counted = OfflineEarnings::CountedSeconds(Departure(), now);
    RestampDeparture(now);
    pendingSeconds = std::min(pendingSeconds + counted, OfflineEarnings::CapSeconds);
    OfferOnMainScreen();
}

// Only the lobby: not over a level being played, a result being paid, or the tutorial.
void OfflineReturn::OfferOnMainScreen() {
    if (pendingSeconds == 0) return;
    GameManager* game = umbra::Engine::Current().FindObjectOfType<GameManager>();
    if (!game || game->GameState() != GameState::Ready || game->IsNewUserGuide()) return;
    // An offer still on screen is not lost to a newer one: both absences add up, to the cap at most.
    const OffLineUI* shown = UIManager::getInstance().GetView<OffLineUI>();
    const bool onScreen = shown && shown->GetGameObject()->ActiveSelf();
    const int64_t offered = onScreen ? static_cast<int64_t>(shown->offlineTime) : 0;
    OffLineUI* view = UIManager::getInstance().Open<OffLineUI>();
    if (!view) return;
    view->Refresh(static_cast<double>(std::min(offered + pendingSeconds, OfflineEarnings::CapSeconds)));
    pendingSeconds = 0;
}
