/*
 * Starts the application from a small loading scene and checks what GameApp does from then on:
 * bringing in the main scene, ticking the game clock, storing the time the player leaves and
 * asking a time service for the date. Tests drive the engine frame by frame, with 50 frames to a
 * second of game time. The request runs against a local TLS server, and its outcome shows in
 * GameTool's time and in the time kept for the app version. Scoped clocks and zones fix the device
 * time, so fallback values can be compared exactly.
 */
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/tables/format/TableResources.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TimeFixtures.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace umbra::test {
namespace {

// Loads a minimal loading scene but the packaged main scene. GameApp's list names the object Keep,
// which gives the tests something besides GameApp that must outlive the scene change.
class GameAppTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseShippedBuild();
        // References in a scene start with a root object's name.
        WriteAsset("Scenes/Loading.json", R"({"name": "Loading", "objects": [
            {"name": "GameApp", "components": [{"type": "GameApp", "ListDontDestroyObj": [{"ref": "Keep"}]}]},
            {"name": "Keep"}]})");
        CopyPackaged({"Scenes/Main.json"});
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        // Start-up stops on tables no level can be played with; these scenes start on the packaged ones.
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        // The version is also the key under which the version time is stored, so the tests below
        // look up "1.2.3".
        SetAppVersion("1.2.3");
    }
    void StartGame() { ASSERT_TRUE(engine->LoadScene(0)); }
    // Steps frames until the condition holds, with a short real sleep after each so that work
    // outside the frame loop can get on. It gives up silently at the limit, so callers must check
    // the outcome themselves.
    void RunUntil(const std::function<bool()>& done, int limit = 500) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(GameAppTest, StartLoadsTheMainSceneAndKeepsGameAppAndItsList) {
    StartGame();
    Ref<GameApp> app = GameApp::Instance();
    // The name alone is not enough: the wait also lasts until GameApp has let go of its loading
    // operation.
    RunUntil([&] { return engine->ActiveScene()->Name() == "Main" && !app->AsyncOperation(); });
    EXPECT_EQ(engine->ActiveScene()->Name(), "Main");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->GetGameObject()->GetScene(), engine->KeepAliveScene());
    GameObject* keep = engine->Find("Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->GetScene(), engine->KeepAliveScene());
    // Level is not in the loading scene, so finding it shows that the main scene's objects are
    // there too.
    EXPECT_NE(engine->Find("Level"), nullptr);
}

// Counted from the load, the first tick falls on frame 52 (1 for Start, 1 of delay, 50 for the
// second) and the next on frame 102. Every tick raises GameTime by one and sends one event.
TEST_F(GameAppTest, TheClockTicksFirstOneFramePlusOneSecondAfterStart) {
    int ticks = 0;
    EventManager::GameEvent counter(&ticks, 1, [&](const EventData&) { ++ticks; });
    EventManager::Add(EventNames::ON_GAME_TIMER, counter);
    StartGame();
    Frames(1);  // Start runs; the clock task is created
    Frames(50); // one frame of start delay, then 49 frames into the first second
    EXPECT_EQ(GameApp::GameTime, 0);
    Frames(1);
    EXPECT_EQ(GameApp::GameTime, 1);
    EXPECT_EQ(ticks, 1);
    Frames(50);
    EXPECT_EQ(GameApp::GameTime, 2);
    EventManager::Remove(EventNames::ON_GAME_TIMER, counter);
}

// Leaving at 1,000,000 stores that second. Coming back 30 seconds later must not overwrite it, or
// the length of the absence would be lost; quitting then stores 1,000,030.
TEST_F(GameAppTest, PauseStoresTheOfflineTimeResumeDoesNotAndBothAreAnnounced) {
    std::vector<bool> flags;
    int focus = 0;
    EventManager::GameEvent pauseListener(&flags, 1,
                                          [&](const EventData& d) { flags.push_back(d.As<bool>()); });
    EventManager::GameEvent focusListener(&focus, 1, [&](const EventData&) { ++focus; });
    EventManager::Add(EventNames::APPLICATION_PAUSE, pauseListener);
    EventManager::Add(EventNames::APPLICATION_FOCUS, focusListener);
    StartGame();
    Frames(1);
    ScopedUtcClock clock(DateTime::UnixEpoch().AddSeconds(1'000'000));
    ScopedTimeZone zone("UTC0");
    engine->SendApplicationPause(true);
    EXPECT_EQ(GameApp::OffLineTime(), 1'000'000);
    clock.Advance(30);
    engine->SendApplicationPause(false);
    EXPECT_EQ(GameApp::OffLineTime(), 1'000'000);
    engine->SendApplicationFocus(false);
    // The pause event carries its flag, true for leaving and false for returning. The change of
    // focus has an event of its own and adds nothing here.
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, 1);
    engine->SendApplicationQuit();
    EXPECT_EQ(GameApp::OffLineTime(), 1'000'030);
    EventManager::Remove(EventNames::APPLICATION_PAUSE, pauseListener);
    EventManager::Remove(EventNames::APPLICATION_FOCUS, focusListener);
}

class TimeRequestTest : public GameAppTest {
protected:
    // The server's own certificate is given as the authority file, so the client can verify a
    // connection to the loopback address. Call this before the start, which is when the request
    // goes out.
    void PointAt(const TlsTestServer& server) {
        Settings::Set("timeService.host", "127.0.0.1");
        Settings::Set("timeService.port", server.Port());
        Settings::Set("timeService.caFile", server.CertificateFile());
        Settings::Set("timeService.timeoutMs", 3000);
    }
    void StartAndWaitForTheAnswer() {
        StartGame();
        // The version's entry appears whether the request succeeds or fails, so it serves as the
        // sign that the request is over.
        RunUntil([] { return GameApp::DicVersionTime.contains("1.2.3"); });
    }
};

TEST_F(TimeRequestTest, AGoodAnswerSetsServerTimeAndTheClockCarriesItForward) {
    TlsTestServer server;
    server.SetReply(200, "a=1700000000000");
    PointAt(server);
    ScopedTimeZone zone("UTC0");
    log::Capture capture;
    StartAndWaitForTheAnswer();
    ASSERT_TRUE(GameTool::IsServerTimeDownload);
    EXPECT_EQ(server.LastTarget(), "/cgi-bin/gts/time5a.pr?a=1");
    // In UTC the service's answer minus the 8 hours the reply carries.
    int64_t expected = 1'700'000'000 - 8 * 3600;
    // 1,700,000,000 less 28,800 seconds is 1,699,971,200. The same number has to turn up in the
    // running clock, the version table, the store and the log line.
    EXPECT_EQ(GameTool::GetTime(), expected);
    EXPECT_EQ(GameApp::DicVersionTime["1.2.3"], static_cast<double>(expected));
    EXPECT_EQ(PlayerPrefsTools::GetData("1.2.3", 0.0), static_cast<double>(expected));
    EXPECT_EQ(capture.Count("设置版本时间:1.2.3     " + std::to_string(expected)), 1);
    double before = GameApp::GameTime;
    // Two more seconds of game time take about 100 frames, well within the limit of 500.
    RunUntil([&] { return GameApp::GameTime >= before + 2; });
    EXPECT_EQ(GameTool::GetTime(), expected + 2);
}

TEST_F(TimeRequestTest, UnusableAnswersFallBackToTheDeviceClock) {
    // The rows with status 200 fail on their body. Those with 500, 301 and 204 carry the very body
    // that is accepted with 200, so there the status alone decides.
    struct Case {
        int status;
        const char* body;
    } cases[] = {{200, "7"},
                 {200, "ab12x4"},
                 {500, "a=1700000000000"},
                 {200, ""},
                 {302, "xx4102444800000"},
                 {301, "a=1700000000000"},
                 {204, "a=1700000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Each row needs a start of its own, so the fixture is taken down and set up again here.
        // The server settings are made after that, for the new start.
        TearDown();
        SetUp();
        TlsTestServer server;
        server.SetReply(c.status, c.body);
        PointAt(server);
        ScopedUtcClock clock(DateTime::UnixEpoch().AddSeconds(5'000'000));
        ScopedTimeZone zone("UTC0");
        StartAndWaitForTheAnswer();
        EXPECT_FALSE(GameTool::IsServerTimeDownload);
        EXPECT_EQ(GameTool::GetTime(), 5'000'000);
        EXPECT_EQ(GameApp::DicVersionTime["1.2.3"], 5'000'000.0);
    }
}

TEST_F(TimeRequestTest, NoServerOrNoHostCountsAsAFailedRequest) {
    ScopedUtcClock clock(DateTime::UnixEpoch().AddSeconds(42));
    ScopedTimeZone zone("UTC0");
    Settings::Set("timeService.host", "127.0.0.1");
    // Nothing listens on this port, so the connection itself fails, and the version time becomes
    // the device's 42 seconds.
    Settings::Set("timeService.port", UnusedLoopbackPort());
    StartAndWaitForTheAnswer();
    EXPECT_FALSE(GameTool::IsServerTimeDownload);
    EXPECT_EQ(GameApp::DicVersionTime["1.2.3"], 42.0);

    TearDown();
    SetUp();
    StartAndWaitForTheAnswer(); // no host configured at all
    EXPECT_FALSE(GameTool::IsServerTimeDownload);
    EXPECT_TRUE(GameApp::DicVersionTime.contains("1.2.3"));
}

// A time already stored for this version wins over a new one: 123 stays in both the table and the
// store, although the start has no service to ask and would otherwise take the device time.
TEST_F(TimeRequestTest, AStoredVersionTimeStaysAndNoLineIsWritten) {
    PlayerPrefsTools::SetData("1.2.3", 123.0);
    log::Capture capture;
    StartAndWaitForTheAnswer();
    // A few more frames give a late write the chance to show itself before the values are checked.
    Frames(5);
    EXPECT_EQ(GameApp::DicVersionTime["1.2.3"], 123.0);
    EXPECT_EQ(PlayerPrefsTools::GetData("1.2.3", 0.0), 123.0);
    EXPECT_FALSE(capture.Contains("设置版本时间"));
}

} // namespace
} // namespace umbra::test
