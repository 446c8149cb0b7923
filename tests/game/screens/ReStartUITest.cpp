// The restart screen after the assassin's death in the running game: five seconds of play to revive,
// its three ways out each closing it once, and a revive video that neither eats the countdown nor
// revives a level already given up.
#include "game/screens/ReStartUI.h"
#include "engine/core/Settings.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace umbra::test {
namespace {

// A frame length that adds up to five seconds exactly.
constexpr float Dt = 1.0f / 64;
constexpr int FramesPerSecond = 64;

class ReStartUITest : public ScreensFixture {
protected:
    /// Starts the level and lets a guard's hit kill the assassin; the screen opens as the death is heard.
    ReStartUI* Die() {
        Game()->ChangeState(GameState::Gameing);
        Player().IsCurrLevelHit(true);
        Player().SetHp(0);
        ReStartUI* view = Views().GetView<ReStartUI>();
        EXPECT_TRUE(IsOpen(view)) << "the restart screen opens on the death";
        return view;
    }
    void Play(int frames) { Frames(frames, Dt); }
    static bool Shown(const Ref<Button>& button) {
        return button && button->GetGameObject()->ActiveInHierarchy();
    }
};

TEST_F(ReStartUITest, TheLevelIsGivenUpExactlyOnceWhenTheCountdownEndsOrThePlayerQuits) {
    struct Case {
        const char* name;
        int quitAfterFrames; // 0: never
        int givenUpOnFrame;
        float fillAtTheEnd;
    };
    // The countdown's first frame only looks, so the bar counts from the second: full at frame 321.
    const Case cases[] = {
        {"the countdown runs out", 0, 5 * FramesPerSecond + 1, 1.0f},
        {"the player quits at 2 s", 2 * FramesPerSecond, 2 * FramesPerSecond, 127.0f / 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int failedBefore = FailedLevels();
        ReStartUI* view = Die();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->picSliderValue->fillAmount, 0);
        int givenUpOnFrame = 0;
        float fill = -1;
        for (int frame = 1; frame <= 8 * FramesPerSecond; ++frame) {
            Play(1);
            if (frame == c.quitAfterFrames) Press(view->btnQuit);
            if (!givenUpOnFrame && FailedLevels() > failedBefore) {
                givenUpOnFrame = frame;
                fill = view->picSliderValue->fillAmount;
                EXPECT_FALSE(IsOpen(view));
            }
        }
        EXPECT_EQ(givenUpOnFrame, c.givenUpOnFrame);
        EXPECT_FLOAT_EQ(fill, c.fillAtTheEnd);
        EXPECT_EQ(FailedLevels() - failedBefore, 1) << "one End, however the screen was left";
        EXPECT_EQ(Game()->GameState(), GameState::Ready) << "a given-up level is rebuilt";
        EXPECT_EQ(view->task, nullptr);
    }
}

TEST_F(ReStartUITest, AVideoHoldsTheCountdownAndOnlyItsRewardRevivesKeepingTheHitMark) {
    Settings::Set("advert.videoSeconds", 5.0);
    struct Case {
        const char* name;
        std::function<void()> watch;
        bool revived;
    };
    const Case cases[] = {
        {"watched to its end",
         [this] {
             Play(5 * FramesPerSecond + 4);
             sdk->Close();
         },
         true},
        {"closed after 4 s",
         [this] {
             Play(4 * FramesPerSecond);
             sdk->Close();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int failedBefore = FailedLevels();
        ReStartUI* view = Die();
        ASSERT_NE(view, nullptr);
        Play(2 * FramesPerSecond);
        Press(view->btnReStart);
        Play(1); // the video appears
        const float counted = view->closeTime;
        c.watch();
        EXPECT_EQ(view->closeTime, counted) << "the video's time is not the level's";

        EXPECT_EQ(IsOpen(view), !c.revived);
        EXPECT_EQ(Player().IsDie(), !c.revived);
        EXPECT_EQ(Game()->GameState(), GameState::Gameing);
        EXPECT_EQ(Shown(view->btnReStart), !c.revived) << "a video that did not pay leaves both buttons";
        EXPECT_EQ(Shown(view->btnQuit), !c.revived);
        // Without the revive the countdown would end within 3 s of play.
        int framesToTheEnd = 0;
        while (FailedLevels() == failedBefore && framesToTheEnd < 4 * FramesPerSecond) {
            Play(1);
            ++framesToTheEnd;
        }
        if (c.revived) {
            EXPECT_EQ(Player().HP(), Player().MaxHp());
            EXPECT_TRUE(Player().IsCurrLevelHit()) << "a revived level never counts as perfect";
            EXPECT_EQ(FailedLevels(), failedBefore) << "the revived level goes on";
            // Leave this level for the next case as a given-up one.
            Player().SetHp(0);
            Press(Views().GetView<ReStartUI>()->btnQuit);
        } else {
            EXPECT_NEAR(framesToTheEnd, (ReStartUI::CloseSeconds - counted) * FramesPerSecond, 1)
                << "the countdown goes on where it stood";
            EXPECT_EQ(FailedLevels() - failedBefore, 1);
        }
        Play(2);
    }
}

TEST_F(ReStartUITest, ARevivePaidAfterTheLevelWasGivenUpLeavesItGivenUp) {
    ReStartUI* view = Die();
    ASSERT_NE(view, nullptr);
    Press(view->btnReStart);
    Play(1);
    // The player gives up while the video still plays; its reward comes afterwards.
    view->OnBtnQuitClick();
    ASSERT_EQ(FailedLevels(), 1);
    WatchAndClose();
    EXPECT_TRUE(Player().IsDie()) << "the given-up level's assassin stays dead";
    EXPECT_FALSE(IsOpen(view));
    EXPECT_EQ(Game()->GameState(), GameState::Ready);
    EXPECT_EQ(FailedLevels(), 1);
}

} // namespace
} // namespace umbra::test
