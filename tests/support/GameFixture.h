#pragma once
// A running engine plus a clean game state: an in-memory store, empty caches and pools, zeroed clocks.
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/frame/DebugTools.h"
#include "game/frame/PoolManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "tests/support/EngineFixture.h"

namespace umbra::test {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        Prefs::OpenInMemory();
        Settings::Clear();
        ResetGameStatics();
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ResetGameStatics();
    }

private:
    static void ResetGameStatics() {
        ResourcesManager::Clear();
        PoolManager::Clear();
        DebugTools::IsOpenLog = false;
        GameApp::GameTime = 0;
        GameApp::DicVersionTime.clear();
        GameTool::ServerTime = DateTime::MinValue();
        GameTool::GameTimerScend = 0;
        GameTool::IsServerTimeDownload = false;
    }
};

} // namespace umbra::test
