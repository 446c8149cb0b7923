/*
 * Drives the game from its first scene until it quits. Start wires up the interface, the answers
 * and the services, checks the tables and then loads the main scene. LoadScene gives one
 * completion callback to both the loading view and FollowLoad, which polls the load every frame;
 * either way it ends in OnLoadFinished. Meanwhile Clock advances GameTime, which GameToolTime uses
 * to carry the service's time forward. Pausing and quitting stamp the departure before their
 * events go out, for OfflineReturn to measure from.
 */
#include "game/root/GameApp.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/frame/TaskManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayRequests.h"
#include "game/player/LanguageManager.h"
#include "game/player/PlayerInfo.h"
#include "game/root/GameAnswers.h"
#include "game/root/GameToolTime.h"
#include "game/root/OfflineReturn.h"
#include "game/screens/BackKey.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/LoadSceneUI.h"
#include "game/services/IronSourceSDK.h"
#include "game/services/PointName.h"
#include "game/services/SDKManager.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/ui/view/UIManager.h"

UMBRA_COMPONENT(GameApp) {
    r.Base<umbra::Behaviour>()
        .Field("isDontDestroy", &GameApp::isDontDestroy)
        .Field("ListDontDestroyObj", &GameApp::ListDontDestroyObj)
        .Field("UIRoot", &GameApp::UIRoot)
        .Field("UICamera", &GameApp::UICamera)
        .Field("fontText", &GameApp::fontText);
}

namespace {

[[maybe_unused]] const bool clockRestartsWithEachRun =
    umbra::ProcessState::Register("the game clock and version times", umbra::ResetAt::StartAndEnd, [] {
        // These statics outlive the GameApp object, so without the reset a second run in the same
        // process would begin with the previous run's clock reading.
        GameApp::GameTime = 0;
        GameApp::DicVersionTime.clear();
    });

} // namespace

double GameApp::OffLineTime() {
    return PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineTimeKey, 0.0);
}

// The reading and which clock gave it make one stamp, so a kill between them cannot pair a reading of
// the device clock with the mark of the service's.
void GameApp::SetOffLineTime(double seconds) {
    umbra::WritesTogether together;
    PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineTimeKey, seconds);
    PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineClockKey, GameTool::IsServerTimeDownload);
    PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineUtcKey, true);
}

void GameApp::Awake() {
    // Has to come first, because the duplicate test below relies on Instance() being settled.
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
    UIManager::getInstance().SetUIRoot(UIRoot.Get());
    UIManager::getInstance().SetUICamera(UICamera.Get());
    // Installed before the profile is initialised and before any scene loads, so requests made
    // from then on reach the real screens.
    PlayRequests::Install(std::make_shared<GameAnswers>());
    umbra::Engine::Current().Service<BackKey>();
    IronSourceSDK::Instance()->Init();
    const std::string& version = umbra::AppVersion();
    // The version string is itself the store key. Its time is read back before the time request
    // starts, because SetVersionTime leaves a version already in the map alone; otherwise the
    // answer would replace the first start's time.
    if (umbra::Prefs::HasKey(version)) DicVersionTime[version] = PlayerPrefsTools::GetData(version, 0.0);
    SDKManager::LogEvent(PointName::entergametotal, "");
    // OfflineReturn's Install below waits for the count of finished requests to pass 0, which the
    // end of this request brings about.
    GameTool::GetServetTime();
    if (umbra::Text* label = fontText.Get()) NormalFont = label->font;
    LanguageManager::SetStartLanguage();
    DataModuleManger::getInstance().RegisterDataModule();
    // Without whole character, guard and level tables a level never ends, and the player would only see
    // it stuck; stop as a broken main scene does.
    if (auto why = DataModuleManger::WhyUnplayable()) {
        umbra::Engine::Current().FailRun("GameApp: " + *why);
        return;
    }
    PlayerInfo::getInstance().Init();
    SoundManager::getInstance().Init();
    TaskManager::CreateTask(Clock(), true);
    OfflineReturn::getInstance().Install();
    LoadScene(SceneType::Main, nullptr, true);
}

umbra::Routine GameApp::Clock() {
    while (true) {
        co_yield _waitForSeconds;
        // Counts waits, not measured time: after 90 completed waits it reads 90, even if they took
        // longer. It is raised before the event, so listeners see the new value.
        GameTime += 1.0;
        EventManager::Call(EventNames::ON_GAME_TIMER);
    }
}

::LoadSceneUI* GameApp::LoadSceneUI() {
    if (!_loadSceneUi) _loadSceneUi = UIManager::getInstance().Open<::LoadSceneUI>();
    return _loadSceneUi.Get();
}

void GameApp::LoadScene(SceneType sceneType, std::function<void(SceneType)> OnLoadComplete, bool isReset) {
    // The callback may run many frames later; it tests this reference first, so it does nothing
    // once GameApp is gone.
    umbra::Ref<GameApp> self = this;
    auto complete = [self, sceneType, OnLoadComplete] {
        if (self) self->OnLoadFinished(sceneType, OnLoadComplete);
    };
    // When there is a view, calling complete is its job; FollowLoad only feeds it progress.
    if (::LoadSceneUI* view = LoadSceneUI()) view->Init(1.0f, complete, isReset);
    _asyncOperation = umbra::Engine::Current().LoadSceneAsync(static_cast<int>(sceneType));
    // Without the scene there is nothing to play, and a loading screen left waiting would never end.
    if (!_asyncOperation) {
        umbra::Engine::Current().FailRun("GameApp: the scene " + std::to_string(static_cast<int>(sceneType)) +
                                         " is not in the build's scene list");
        return;
    }
    TaskManager::CreateTask(FollowLoad(_asyncOperation, complete), true);
}

// Feeds the loader's progress to the loading view every frame until the scene is in. Without a view
// (its template is missing, which is logged) nothing would ever complete the load, so this does.
umbra::Routine GameApp::FollowLoad(umbra::AsyncOperationPtr operation, std::function<void()> complete) {
    while (true) {
        // The view is fetched anew each frame, so if it disappears during the load, this routine
        // takes over the completion.
        float progress = operation->Progress();
        ::LoadSceneUI* view = _loadSceneUi.Get();
        // Passed on before the exits below, so the view also gets the final reading.
        if (view) view->allProgress = progress;
        // Tested before the progress, so a failed load that reads 1.0 is not taken for a finished
        // one.
        if (operation->IsDone() && !operation->Succeeded()) {
            umbra::Engine::Current().FailRun(
                "the scene being loaded could not be read (see the error above)");
            co_return;
        }
        if (progress >= 1.0f) {
            // Only without a view: if both called it, OnLoadFinished would run twice, and so would
            // the caller's callback.
            if (!view) complete();
            co_return;
        }
        co_yield umbra::Wait::Frame();
    }
}

void GameApp::OnLoadFinished(SceneType sceneType, const std::function<void(SceneType)>& OnLoadComplete) {
    UIManager::getInstance().Close<::LoadSceneUI>();
    if (sceneType == SceneType::Main) {
        SoundManager::getInstance().PlaySound(SoundName::BGM, true);
        GameManager::Instance()->ChangeState(GameState::Ready);
        // Comes after Ready, as a view opened before the main screen is up could end up beneath
        // it.
        GameResultUI::ShowKept();
    }
    // Cleared before the callback: if that starts another load, clearing afterwards would wipe out
    // the new operation.
    _asyncOperation = nullptr;
    if (OnLoadComplete) OnLoadComplete(sceneType);
}

void GameApp::SetVersionTime(umbra::DateTime time) {
    const std::string& version = umbra::AppVersion();
    if (DicVersionTime.contains(version)) return;
    // Integer division drops the fraction, so 2.9 seconds after the epoch is recorded as 2.
    int64_t seconds = (time.Ticks() - umbra::DateTime::UnixEpochTicks) / umbra::DateTime::TicksPerSecond;
    double value = static_cast<double>(seconds);
    DicVersionTime[version] = value;
    PlayerPrefsTools::SetData(version, value);
    umbra::log::Info("设置版本时间:" + version + "     " + umbra::FormatGeneral(value));
}

void GameApp::OnApplicationPause(bool pausing) {
    // Only leaving stamps. A stamp on the way back would overwrite the departure before
    // OfflineReturn has measured the absence.
    if (pausing) SetOffLineTime(static_cast<double>(GameTool::GetTime()));
    EventManager::Call(EventNames::APPLICATION_PAUSE, pausing);
}

void GameApp::OnApplicationFocus(bool /*gaining*/) {
    EventManager::Call(EventNames::APPLICATION_FOCUS);
}

void GameApp::OnApplicationQuit() {
    SetOffLineTime(static_cast<double>(GameTool::GetTime()));
    EventManager::Call(EventNames::APPLICATION_Quit);
}
