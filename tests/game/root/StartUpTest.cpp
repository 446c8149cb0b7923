// The real start-up on the shipped scenes, views, tables and sounds, headless: the loading bar fills,
// the main scene comes in, the loading view closes and the music plays; a second launch on the same data
// folder does it again without recording the version time a second time.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/frame/ResourcesManager.h"
#include "game/player/PlayerInfo.h"
#include "game/root/GameApp.h"
#include "game/screens/LoadSceneUI.h"
#include "game/services/SoundManager.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/format/TableResources.h"
#include "game/ui/popup/PopupBoxYesUI.h"
#include "game/ui/view/UIManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace umbra::test {
namespace {

class StartUpTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.reset(); // each launch makes its own
        CopyPackaged({"Scenes", "Prefab", "Texture", "Sound", "Font"});
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }

    struct Launch {
        std::vector<float> fills; // the bar as each frame left it, while the loading view was open
        bool reachedMain = false;
    };
    /// Starts the application on the data folder and runs frames until the main scene is in and the
    /// loading view has closed.
    Launch Run() {
        Launch launch;
        EXPECT_TRUE(Prefs::Open(data.Path()));
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        EXPECT_TRUE(AudioDevice::Open());
        StartEngine();
        LoadBuildSettings();
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        EXPECT_TRUE(engine->LoadScene(0));
        for (int frame = 0; frame < 400; ++frame) {
            Frames(1);
            LoadSceneUI* view = UIManager::getInstance().GetView<LoadSceneUI>();
            if (view && view->GetGameObject()->ActiveSelf()) {
                launch.fills.push_back(view->picSlider->fillAmount);
            } else if (view && engine->ActiveScene()->Name() == "Main") {
                launch.reachedMain = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return launch;
    }
    void Quit() { engine.reset(); }

    TempFolder data;
};

TEST_F(StartUpTest, TheGameLoadsTheMainSceneBehindAFillingBarAndStartsTheMusicTwice) {
    log::Capture capture;
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch == 0 ? "first launch" : "second launch");
        Launch run = Run();
        ASSERT_TRUE(run.reachedMain);
        // The bar moves up in steps from empty to full instead of jumping.
        ASSERT_GE(run.fills.size(), 25u);
        EXPECT_LT(run.fills.front(), 0.1f);
        for (size_t i = 1; i < run.fills.size(); ++i) EXPECT_GE(run.fills[i], run.fills[i - 1]);
        EXPECT_FLOAT_EQ(UIManager::getInstance().GetView<LoadSceneUI>()->picSlider->fillAmount, 1.0f);

        EXPECT_NE(engine->Find("Main Camera"), nullptr);
        GameApp* app = GameApp::Instance();
        ASSERT_NE(app, nullptr);
        EXPECT_FALSE(app->AsyncOperation());
        EXPECT_EQ(app->NormalFont, "Font/wqy-microhei");
        EXPECT_EQ(UIManager::getInstance().UIRoot(), app->GetTransform()->Find("UIRoot"));
        MusicSource* music = SoundManager::getInstance().GetMusicSource();
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->IsPlaying());
        PlayerInfo::getInstance().SendReward(ItemType::Gold, 250, true);
        const PopupBoxYesUI* box = UIManager::getInstance().GetView<PopupBoxYesUI>();
        ASSERT_NE(box, nullptr) << "start-up connects the profile's rewards to their boxes";
        EXPECT_TRUE(box->GetGameObject()->ActiveInHierarchy());
        Frames(20); // the loading view stays closed and the music goes on
        EXPECT_FALSE(UIManager::getInstance().GetView<LoadSceneUI>()->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(music->IsPlaying());
        Quit();
    }
    EXPECT_EQ(capture.Count("设置版本时间:"), 1) << "the version time is recorded on the first launch only";
    EXPECT_EQ(capture.Count("找不到资源文件错误"), 0);
}

} // namespace
} // namespace umbra::test
