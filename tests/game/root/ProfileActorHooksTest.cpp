// Start-up on the shipped scenes and tables connects the profile to the assassin it cannot name: every
// change of hit points re-tints the body and a revive shows the model again.
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"
#include "game/root/GameApp.h"
#include "game/tables/format/TableResources.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace umbra::test {
namespace {

// Each test gets a freshly loaded main scene, because GoogleTest builds a new fixture and runs
// SetUp again for every test.
class ProfileActorHooksTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources::SetRoot(UMBRA_ASSET_DIR);
        LocalModels::SetResourceRoot(UMBRA_ASSET_DIR);
        LoadBuildSettings();
        engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
        ASSERT_TRUE(engine->LoadScene(0));
        // The scene comes in over several frames, and the short sleep gives work outside the frame
        // loop real time to advance. The limit of 500 rounds makes a stuck load fail at the
        // assertion below instead of hanging.
        for (int i = 0; i < 500 && !Loaded(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(Loaded());
        assassin = engine->FindObjectOfType<PlayerControl>(true);
        ASSERT_NE(assassin, nullptr);
        ASSERT_NE(assassin->picActorBody, nullptr) << "Ready has loaded the character";
    }
    // The scene's name alone is not enough: the app must exist and have no load operation left.
    // The active scene is used unchecked, so call this only after LoadScene has succeeded.
    bool Loaded() const {
        GameApp* app = GameApp::Instance();
        return engine->ActiveScene()->Name() == "Main" && app && !app->AsyncOperation();
    }

    PlayerControl* assassin = nullptr;
};

TEST_F(ProfileActorHooksTest, HitPointsReTintTheBodyAndAReviveShowsTheModelAgain) {
    PlayerInfo& profile = PlayerInfo::getInstance();
    // White and red differ only in green and blue, so green tells how far the tint has gone: 1 at
    // full health, 0.5 at half, 0 at none.
    assassin->tweenColorBegin = {1, 1, 1, 1};
    assassin->tweenColorEnd = {1, 0, 0, 1};
    profile.StartGame();
    EXPECT_EQ(assassin->picActorBody->GetColor(), assassin->tweenColorBegin);
    profile.SetHp(profile.MaxHp() / 2);
    EXPECT_NEAR(assassin->picActorBody->GetColor().g, 0.5f, 0.01f);

    profile.SetHp(0);
    EXPECT_EQ(assassin->picActorBody->GetColor(), assassin->tweenColorEnd);
    EXPECT_FALSE(assassin->objActor->ActiveSelf()) << "the death hides the body";
    profile.Restart();
    EXPECT_TRUE(assassin->objActor->ActiveSelf());
    EXPECT_EQ(assassin->picActorBody->GetColor(), assassin->tweenColorBegin) << "revived at full health";
}

} // namespace
} // namespace umbra::test
