#pragma once
// The real game started headless on the shipped scenes, templates, tables and sounds, up to the main
// scene's first Ready, with the advert simulator behind the video buttons. A saved profile puts the
// player on level 2 past the tutorial, so a level is played with guards.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MapControl.h"
#include "game/player/PlayerInfo.h"
#include "game/screens/LoadSceneUI.h"
#include "game/services/PointName.h"
#include "game/tables/format/TableResources.h"
#include "game/ui/view/UIManager.h"
#include "tests/game/services/ServicesFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace umbra::test {

class ScreensFixture : public ServicesFixture {
protected:
    static constexpr int PlayedLevel = 2;

    void SetUp() override {
        ServicesFixture::SetUp();
        PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, PlayedLevel);
        PlayerPrefsTools::SetData("NewUserGuide", false);
        BeforeLaunch();
        Launch();
    }

    /// What a test sets up for the launch, again for every relaunch (the engine's end forgets settings).
    virtual void BeforeLaunch() {}
    /// What a test does after each frame of the launch while the main scene is still loading.
    virtual void WhileLoading() {}

    /// Starts the game on the engine there is and runs it to the main scene's first Ready.
    void Launch() {
        Resources::SetRoot(UMBRA_ASSET_DIR);
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ASSERT_TRUE(AudioDevice::Open());
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        ASSERT_TRUE(engine->LoadScene(0));
        for (int frame = 0; frame < 600 && !InMainScene(); ++frame) {
            Frames(1);
            WhileLoading();
        }
        ASSERT_TRUE(InMainScene()) << "the game reaches its main scene";
        ASSERT_EQ(Game()->GameState(), GameState::Ready);
        ASSERT_NE(Level(), nullptr);
    }

    static UIManager& Views() { return UIManager::getInstance(); }
    static PlayerInfo& Player() { return PlayerInfo::getInstance(); }
    static GameManager* Game() { return GameManager::Instance(); }
    static LevelItem* Level() { return MapControl::Instance()->CurrLevelItem(); }
    static double Gold() { return PlayerInfo::GetItemType(ItemType::Gold, 0); }
    static bool IsOpen(const UIBase* view) { return view && view->GetGameObject()->ActiveSelf(); }

    /// How often an analytics event was sent with this value.
    int CountEvent(const std::string& name, const std::string& value) const {
        const std::string event = name + "=" + value;
        const auto events = Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    /// Times the played level was given up so far.
    int FailedLevels() const { return CountEvent(PointName::faildLevel, std::to_string(PlayedLevel)); }

    /// Lets the video on screen run to its end, then the player closes it.
    void WatchAndClose() {
        WatchToTheEnd();
        sdk->Close();
        Frames(1);
    }

    /// Presses a screen's button as a finger does.
    static void Press(const Ref<Button>& button) {
        ASSERT_TRUE(button) << "the screen found its button";
        ASSERT_TRUE(button->GetGameObject()->ActiveInHierarchy());
        button->Press();
    }

private:
    bool InMainScene() const {
        LoadSceneUI* loading = Views().GetView<LoadSceneUI>();
        return engine->ActiveScene() && engine->ActiveScene()->Name() == "Main" && loading &&
               !loading->GetGameObject()->ActiveSelf();
    }
};

} // namespace umbra::test
