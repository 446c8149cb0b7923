/*
 * Brings up the game and then keeps its clock and scene loads running. Awake makes the listed
 * objects persistent, and Start prepares services, language, tables and player data before it asks
 * for the main scene. LoadScene stores the load's operation, FollowLoad polls it once a frame, and
 * OnSceneLoaded clears it and calls back. Pause and quit save the time before they raise their
 * events.
 */
#include "game/frame/GameApp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameToolTime.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/frame/TaskManager.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/services/IronSourceSDK.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"
#include "game/tables/DataModuleManger.h"

UMBRA_COMPONENT(GameApp) {
    r.Base<umbra::Behaviour>()
        .Field("isDontDestroy", &GameApp::isDontDestroy)
        .Field("ListDontDestroyObj", &GameApp::ListDontDestroyObj)
        .Field("UIRoot", &GameApp::UIRoot);
}

double GameApp::OffLineTime() { return PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineTimeKey, 0.0); }

void GameApp::SetOffLineTime(double seconds) { PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineTimeKey, seconds); }

void GameApp::Awake() {
    SingletonMono<GameApp>::Awake();
    umbra::Engine& engine = umbra::Engine::Current();
    for (const auto& object : ListDontDestroyObj)
        if (object) engine.DontDestroyOnLoad(object.Get());
    // A duplicate GameApp is destroying itself; its keep-alive objects must not outlive it.
    if (Instance() != this)
        for (const auto& object : ListDontDestroyObj)
            if (object) engine.Destroy(object.Get());
}

void GameApp::Start() {
    IronSourceSDK::Instance()->Init();
    const std::string& version = umbra::AppVersion();
    // The version string itself is the storage key. Reading the stored time back here makes
    // SetVersionTime return early, so a later run does not overwrite the first time.
    if (umbra::Prefs::HasKey(version)) DicVersionTime[version] = PlayerPrefsTools::GetData(version, 0.0);
    SDKManager::LogEvent(PointName::entergametotal, "");
    GameTool::GetServetTime();
    LanguageManager::SetNormalLanguage();
    DataModuleManger::getInstance().RegisterDataModule();
    PlayerInfo::getInstance().Init();
    TaskManager::CreateTask(Clock(), true);
    LoadScene(SceneType::Main, nullptr, true);
}

umbra::Routine GameApp::Clock() {
    while (true) {
        co_yield _waitForSeconds;
        // Raised before the event, so handlers already read the new second.
        GameTime += 1.0;
        EventManager::Call(EventNames::ON_GAME_TIMER);
    }
}

void GameApp::LoadScene(SceneType sceneType, std::function<void(SceneType)> OnLoadComplete, bool /*isReset*/) {
    auto load = umbra::Engine::Current().LoadSceneAsync(static_cast<int>(sceneType));
    // Without an operation no task starts, and OnLoadComplete is not called.
    if (!load) return;
    _asyncOperation = load;
    // Tested on completion, so a GameApp destroyed during the load is not called.
    umbra::Ref<GameApp> self = this;
    TaskManager::CreateTask(FollowLoad([self, sceneType, OnLoadComplete] {
                                if (self) self->OnSceneLoaded(sceneType, OnLoadComplete);
                            }),
                            true);
}

// Follows the load's progress every frame; once the scene is in, completes the load.
umbra::Routine GameApp::FollowLoad(std::function<void()> complete) {
    // A local copy keeps following this load even if another LoadScene replaces the member
    // meanwhile.
    umbra::AsyncOperationPtr operation = _asyncOperation;
    while (operation->Progress() < 1.0f) co_yield umbra::Wait::Frame();
    complete();
}

void GameApp::OnSceneLoaded(SceneType sceneType, const std::function<void(SceneType)>& OnLoadComplete) {
    // Cleared before the callback, because the callback may start another load whose operation
    // must not be wiped.
    _asyncOperation = nullptr;
    if (OnLoadComplete) OnLoadComplete(sceneType);
}

void GameApp::SetVersionTime(umbra::DateTime time) {
    const std::string& version = umbra::AppVersion();
    if (DicVersionTime.contains(version)) return;
    // Whole seconds since the Unix epoch: a time 90.5 seconds after it gives 90.
    int64_t seconds = (time.Ticks() - umbra::DateTime::UnixEpochTicks) / umbra::DateTime::TicksPerSecond;
    double value = static_cast<double>(seconds);
    DicVersionTime[version] = value;
    PlayerPrefsTools::SetData(version, value);
    umbra::log::Info("设置版本时间:" + version + "     " + umbra::FormatGeneral(value));
}

void GameApp::OnApplicationPause(bool pausing) {
    // The time is saved only on going into pause; the event is raised both ways, with the flag as
    // its payload.
    if (pausing) SetOffLineTime(static_cast<double>(GameTool::GetTime()));
    EventManager::Call(EventNames::APPLICATION_PAUSE, pausing);
}

void GameApp::OnApplicationFocus(bool /*gaining*/) { EventManager::Call(EventNames::APPLICATION_FOCUS); }

void GameApp::OnApplicationQuit() {
    // Saved first, so handlers of the quit event read the new time.
    SetOffLineTime(static_cast<double>(GameTool::GetTime()));
    EventManager::Call(EventNames::APPLICATION_Quit);
}
