// The shipped start-up on a fresh profile, headless: once the main scene is in, the game enters Ready,
// which builds the player's level (the tutorial) and is announced once.
#include "engine/audio/AudioDevice.h"
#include "engine/core/Resources.h"
#include "game/frame/EventNames.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuidePlayerControl.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/GameFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace umbra::test {
namespace {

class LoadCompletionTest : public GameFixture {};

TEST_F(LoadCompletionTest, TheMainScenesArrivalEntersReadyOnTheProfilesLevel) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_TRUE(AudioDevice::Open());
    Resources::SetRoot(UMBRA_ASSET_DIR);
    LoadBuildSettings();
    EventRecorder states(EventNames::OnGameStateChange);
    engine->SetBuildScenes({"Scenes/Loading", "Scenes/Main"});
    ASSERT_TRUE(engine->LoadScene(0));
    for (int frame = 0; frame < 400 && states.calls.empty(); ++frame) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ASSERT_EQ(states.calls.size(), 1u);
    EXPECT_EQ(states.calls[0].As<GameState>(), GameState::Ready);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Main");
    LevelItem* level = MapControl::Instance()->CurrLevelItem();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->DataTemp()->DataTemp().ID, 1);
    EXPECT_NE(level->GuidePlayer.Get(), nullptr) << "a new player starts with the tutorial";
    Frames(30);
    EXPECT_EQ(states.calls.size(), 1u) << "nothing else changes the state on its own";
}

} // namespace
} // namespace umbra::test
