#include "game/root/OfflineReturn.h"

#include "engine/core/Engine.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/GameManager.h"
#include "game/player/OfflineEarnings.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/root/ServerTimeReply.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/OffLineUI.h"
#include "game/ui/view/UIManager.h"

#include <algorithm>

namespace {

OfflineEarnings::ClockReading Now() {
    return {GameTool::GetTime(), GameTool::IsServerTimeDownload};
}

OfflineEarnings::ClockReading Departure() {
    auto seconds = static_cast<int64_t>(GameApp::OffLineTime());
    // Stamped by an earlier build, whose clock ran ahead or behind by the device's zone offsets.
    if (!PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineUtcKey, false))
        seconds -= ServerTimeReply::EarlierClockShiftSeconds();
    return {seconds, PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineClockKey, false)};
}

bool IsOnScreen(const UIBase* view) {
    return view && view->GetGameObject()->ActiveSelf();
}

} // namespace

void OfflineReturn::Install() {
    EventManager::Add(EventNames::APPLICATION_PAUSE, {this, &OfflineReturn::OnApplicationPause});
    EventManager::Add(EventNames::OnGameStateChange, {this, &OfflineReturn::OnGameStateChange});
    EventManager::Add(EventNames::ON_GAME_TIMER, {this, &OfflineReturn::OnGameTimer});
    // GameApp has sent the start-up request before this; its end is the first one of the run.
    MeasureAfterRequest(0);
}

void OfflineReturn::MeasureAfterRequest(int requestsDoneBefore) {
    // Counted before the task's first step, so no renewal slips in between.
    ++measuresWaiting;
    TaskManager::CreateTask(MeasureAfterTimeRequest(requestsDoneBefore), true);
}

int64_t OfflineReturn::PendingSeconds() {
    return static_cast<int64_t>(PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineOfferKey, 0.0));
}

// GameApp stamps the departure on the way out; the way back sets the clock again and then measures.
void OfflineReturn::OnApplicationPause(const EventData& data) {
    if (data.As<bool>()) return;
    const int requestsDone = GameTool::TimeRequestsDone;
    GameTool::GetServetTime();
    MeasureAfterRequest(requestsDone);
}

void OfflineReturn::OnGameStateChange(const EventData& /*data*/) {
    lobbyOpened = true;
    RenewDeparture();
    OfferOnMainScreen();
}

void OfflineReturn::OnGameTimer(const EventData& /*data*/) {
    if (++secondsSinceRenewal >= RenewalSeconds) RenewDeparture();
}

umbra::Routine OfflineReturn::MeasureAfterTimeRequest(int requestsDoneBefore) {
    while (GameTool::TimeRequestsDone <= requestsDoneBefore)
        co_yield umbra::Wait::Frame();
    --measuresWaiting;
    Measure();
}

void OfflineReturn::Measure() {
    const OfflineEarnings::ClockReading now = Now();
    const int64_t counted = OfflineEarnings::CountedSeconds(Departure(), now);
    {
        // The absence is spent by the new stamp and kept as the offer in the same change of the store.
        umbra::WritesTogether together;
        GameApp::SetOffLineTime(static_cast<double>(now.seconds));
        if (counted > 0)
            PlayerPrefsTools::SetData(
                PlayerPrefsKey::OffLineOfferKey,
                static_cast<double>(std::min(PendingSeconds() + counted, OfflineEarnings::CapSeconds)));
    }
    secondsSinceRenewal = 0;
    OfferOnMainScreen();
}

void OfflineReturn::RenewDeparture() {
    if (measuresWaiting > 0) return;
    secondsSinceRenewal = 0;
    GameApp::SetOffLineTime(static_cast<double>(GameTool::GetTime()));
}

// Only the lobby: not over a level being played, a result being paid, or the tutorial.
void OfflineReturn::OfferOnMainScreen() {
    const int64_t pending = PendingSeconds();
    if (pending == 0 || !lobbyOpened) return;
    GameManager* game = umbra::Engine::Current().FindObjectOfType<GameManager>();
    if (!game || game->GameState() != GameState::Ready || game->IsNewUserGuide()) return;
    UIManager& views = UIManager::getInstance();
    if (IsOnScreen(views.GetView<GameResultUI>())) return;
    const OffLineUI* shown = views.GetView<OffLineUI>();
    if (IsOnScreen(shown) && static_cast<int64_t>(shown->offlineTime) == pending) return;
    if (OffLineUI* view = views.Open<OffLineUI>()) view->Refresh(static_cast<double>(pending));
}
