// The started game answers what its play code and profile ask with the one implementation start-up
// installs, so no request of a run is left to the stand-in that skips it.
#include "game/root/GameAnswers.h"

#include "engine/core/Log.h"
#include "game/screens/ReStartUI.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace umbra::test {
namespace {

class GameAnswersTest : public ScreensFixture {
protected:
    void BeforeLaunch() override { capture = std::make_unique<log::Capture>(); }
    std::unique_ptr<log::Capture> capture;
};

TEST_F(GameAnswersTest, StartUpInstallsOneAnswerForThePlayCodeAndTheProfileAndNoRequestGoesUnanswered) {
    EXPECT_NE(dynamic_cast<GameAnswers*>(&PlayRequests::Get()), nullptr);
    EXPECT_EQ(&ProfileRequests::Get(), &PlayRequests::Get());

    // A level played to a death: the assassin is re-tinted, the restart screen opens.
    Game()->ChangeState(GameState::Gameing);
    Frames(10);
    Player().SetHp(0);
    EXPECT_TRUE(IsOpen(Views().GetView<ReStartUI>()));
    EXPECT_FALSE(capture->Contains("Nothing answers")) << "every request of the run was answered";
}

} // namespace
} // namespace umbra::test
