// The order in which the running game's services run in each phase of a frame, pinned by name: the
// game started on its shipped scenes as the application starts it (the store's checkpoint and the
// built-in player first), and a level being played.
#include "engine/store/PrefsCheckpoint.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace umbra::test {
namespace {

using ::testing::ElementsAre;

class GameServiceOrderTest : public ScreensFixture {
protected:
    void BeforeLaunch() override {
        engine->Service<PrefsCheckpoint>();
        engine->Service<game::AutoPlayer>();
    }
};

TEST_F(GameServiceOrderTest, TheRunningGameCallsItsServicesInTheDeclaredOrder) {
    Game()->ChangeState(GameState::Gameing);
    Frames(30);
    ASSERT_EQ(Game()->GameState(), GameState::Gameing);

    EXPECT_THAT(engine->ServiceOrder(ServicePhase::Input),
                ElementsAre("umbra::Input", "umbra::game::AutoPlayer", "umbra::AdvertSimulatorOverlay",
                            "umbra::EventSystem"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::FixedStep), ElementsAre("umbra::PhysicsWorld"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::AfterUpdate),
                ElementsAre("BackKey", "umbra::NavigationWorld"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::Tweens),
                ElementsAre("umbra::RenderWorld", "umbra::AnimatorSystem", "umbra::TweenManager"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::Render),
                ElementsAre("umbra::RenderWorld", "umbra::CanvasSystem", "umbra::AdvertSimulatorOverlay"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::ObjectDestroying), ElementsAre("umbra::PhysicsWorld"));
    EXPECT_THAT(engine->ServiceOrder(ServicePhase::CalmMoment), ElementsAre("umbra::PrefsCheckpoint"));
}

} // namespace
} // namespace umbra::test
