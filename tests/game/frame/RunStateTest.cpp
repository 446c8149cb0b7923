// One process, many runs: what a run of the game leaves in process-wide state is gone when the next
// engine starts, and what the host set up before an engine survives that engine's start.
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/DesktopBridge.h"
#include "engine/store/Prefs.h"
#include "game/frame/DebugTools.h"
#include "game/frame/EventManager.h"
#include "game/frame/PoolManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/ui/view/UIManager.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace umbra::test {
namespace {

using RunStateTest = GameFixture;

// One kind of process-wide state: dirty changes it, clean is true once it is back at its starting
// value, and name labels a failure.
struct Piece {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> clean;
};

TEST_F(RunStateTest, TheNextEngineStartsFromWhatAFreshProcessWouldSee) {
    // The listener in the event table row is given this local's address, so it is declared ahead
    // of the table and lives until the test ends.
    int receiver = 0;
    const Piece pieces[] = {
        {"game clock", [] { GameApp::GameTime = 42; }, [] { return GameApp::GameTime == 0; }},
        {"version times", [] { GameApp::DicVersionTime["1.0"] = 7; },
         [] { return GameApp::DicVersionTime.empty(); }},
        {"time service answer",
         [] {
             // Two values belong to this one piece, and its check passes only when both are back
             // at their start.
             GameTool::IsServerTimeDownload = true;
             GameTool::GameTimerScend = 3;
         },
         [] { return !GameTool::IsServerTimeDownload && GameTool::GameTimerScend == 0; }},
        {"event table",
         [&] {
             EventManager::Add("Ping", {&receiver, 1, [](const EventData&) {}});
         },
         [] { return !EventManager::Has("Ping"); }},
        {"manager singleton", [] { UIManager::getInstance().baseOrder = 500; },
         [] { return UIManager::getInstance().baseOrder == 0; }},
        {"resource cache", [] { ResourcesManager::Load<Transform>("Missing", "Prefab/"); },
         [] { return ResourcesManager::dicResources.empty(); }},
        {"object pools", [] { PoolManager::listPool["Spark"]; },
         [] { return PoolManager::listPool.empty(); }},
        {"log switch", [] { DebugTools::IsOpenLog = true; }, [] { return !DebugTools::IsOpenLog; }},
        {"settings", [] { Settings::Set("timeService.host", "time.example"); },
         [] { return Settings::GetString("timeService.host").empty(); }},
        {"store", [] { Prefs::SetInt("Gold", 5); }, [] { return !Prefs::HasKey("Gold"); }},
        {"packaged tree", [] { Resources::SetRoot("elsewhere"); },
         [] { return Resources::Root() == "assets"; }},
        {"installed bridge", [] { DesktopBridge::InstallNew().CallActivity("vibrate"); },
         [] { return static_cast<DesktopBridge&>(AndroidBridge::Current()).Calls().empty(); }},
    };
    // Everything is dirtied before the one restart, so a single new engine has to account for all
    // the pieces together.
    for (const Piece& piece : pieces)
        piece.dirty();
    // The old engine must be gone before the next is built. Assigning the new one directly would
    // construct it while the old one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    // EXPECT rather than ASSERT, so one piece that stays dirty does not hide the ones after it.
    for (const Piece& piece : pieces)
        EXPECT_TRUE(piece.clean()) << piece.name;
}

TEST_F(RunStateTest, WhatTheHostSetsUpBeforeAnEngineSurvivesItsStartButTheGameStateDoesNot) {
    // From here until the next engine is made no engine exists, so the writes below count as the
    // host's own set-up. The same Gold and time service values written while an engine runs are
    // gone after a restart, as the test above shows.
    engine.reset();
    Prefs::OpenInMemory();
    Prefs::SetInt("Gold", 5);
    Settings::Set("timeService.host", "time.example");
    // Written in the same gap as the host's values, yet expected to be 0 afterwards. No engine is
    // left to clear it on its way out, so the clearing has to happen when the next one starts.
    GameApp::GameTime = 42;
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Prefs::GetInt("Gold"), 5);
    EXPECT_EQ(Settings::GetString("timeService.host"), "time.example");
    EXPECT_EQ(GameApp::GameTime, 0) << "game state left between runs does not leak into the next";
}

} // namespace
} // namespace umbra::test
