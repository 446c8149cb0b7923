// The back key (Esc on a desktop) in the running game: on each screen it does what that screen's own
// way out does, in the lobby it asks before quitting, in a level it gives the level up, and a video
// cannot be skipped with it.
#include "game/screens/BackKey.h"

#include "engine/input/Input.h"
#include "game/gameplay/LevelItem.h"
#include "game/player/GameToolLanguage.h"
#include "game/screens/GameResultUI.h"
#include "game/screens/MainUI.h"
#include "game/screens/ReStartUI.h"
#include "game/screens/SkinUI.h"
#include "game/screens/TaskUI.h"
#include "game/ui/popup/PopupBoxYesOrNoUI.h"
#include "tests/game/screens/ScreensFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

namespace umbra::test {
namespace {

// Quitting is observed through SDL's event queue, so this fixture runs the events subsystem around
// each test.
class BackKeyTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
        // A quit left in the queue from before would make QuitAsked true without any key press.
        SDL_FlushEvent(SDL_QUIT);
    }
    void TearDown() override {
        // QuitAsked leaves the event queued, so it is dropped here, while the subsystem is still
        // up. SDL counts subsystem starts, so the quit below pairs with the one start in SetUp.
        SDL_FlushEvent(SDL_QUIT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        ScreensFixture::TearDown();
    }

    /// One press, as the platform delivers it, and the frame that hears it.
    void PressBack() {
        Input::Get().PushKey(Key::Back);
        Frames(1);
    }
    // With a null buffer SDL_PeepEvents only counts the matching events and removes none, so
    // asking twice gives the same answer and a quit stays visible until it is flushed.
    static bool QuitAsked() {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }
    static MainUI* Main() { return Views().GetView<MainUI>(); }
    // Null stands both for a box that was never created and for one that is hidden. Ask again
    // after each press, since the answer changes with the box.
    static PopupBoxYesOrNoUI* Question() {
        PopupBoxYesOrNoUI* box = Views().GetView<PopupBoxYesOrNoUI>();
        return box && box->GetGameObject()->ActiveInHierarchy() ? box : nullptr;
    }
};

TEST_F(BackKeyTest, TheLobbyAsksBeforeQuittingAndStayIsTheKeysAnswerToTheQuestion) {
    // Capturing has to begin before the press, or messages logged while the box opens would be
    // missed.
    log::Capture capture;
    PressBack();
    EXPECT_FALSE(capture.Contains("not found")) << "the question shows the game's emblem";
    PopupBoxYesOrNoUI* question = Question();
    ASSERT_NE(question, nullptr) << "the lobby asks with the game's own choice box";
    EXPECT_EQ(question->lblTitle->text, GameTool::ToLangeuage(BackKey::QuitTitleText));
    EXPECT_EQ(question->lblBtnNoText->text, GameTool::ToLangeuage(BackKey::QuitNoText));
    EXPECT_FALSE(QuitAsked());

    PressBack();
    EXPECT_EQ(Question(), nullptr) << "the key on the question is its 'stay'";
    EXPECT_FALSE(QuitAsked());
    EXPECT_EQ(Game()->GameState(), GameState::Ready);

    PressBack();
    ASSERT_NE(Question(), nullptr);
    Press(Question()->btnYes);
    EXPECT_TRUE(QuitAsked()) << "quit arrives as the platform's quit, like closing the window";
}

TEST_F(BackKeyTest, EachScreenIsLeftTheWayItsOwnButtonLeavesIt) {
    // open brings the screen up and returns the view the key should close; expectAfter checks what
    // else leaving it must have done.
    struct Case {
        const char* name;
        std::function<UIBase*()> open;
        std::function<void()> expectAfter;
    };
    // Read once before the cases, which run in order on the same game. The difference of 70 in the
    // last case therefore also shows that leaving the earlier screens paid nothing.
    const double goldBefore = Gold();
    const Case cases[] = {
        {"skins", [] { return Views().Open<SkinUI>(); }, [] {}},
        {"missions", [] { return Views().Open<TaskUI>(); }, [] {}},
        {"the settings group",
         [] {
             // The group belongs to the lobby's view, so the view returned here stays open after
             // the key and only the group's own state tells that it was left.
             Main()->SettingActive(true);
             return Main();
         },
         [] { EXPECT_FALSE(Main()->SettingActive()); }},
        {"the result screen, collected without a video",
         [this] {
             Game()->ChangeState(GameState::Gameing);
             Level()->rewardGold = 70;
             Level()->isComplete = true;
             Game()->ChangeState(GameState::End);
             // The result screen does not open at once when the level ends; these frames let it
             // come up.
             Frames(70);
             return Views().GetView<GameResultUI>();
         },
         [this, goldBefore] {
             EXPECT_EQ(Gold() - goldBefore, 70);
             EXPECT_EQ(Game()->GameState(), GameState::Ready);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIBase* view = c.open();
        ASSERT_TRUE(IsOpen(view));
        Frames(30); // past any opening tween
        PressBack();
        Frames(30);
        // The lobby is the one view here that the key must not close.
        if (view != Main()) {
            EXPECT_FALSE(IsOpen(view));
        }
        EXPECT_EQ(Question(), nullptr) << "the lobby's question comes only when nothing else is open";
        c.expectAfter();
    }
}

TEST_F(BackKeyTest, InALevelOrOnTheRestartScreenTheKeyGivesTheLevelUp) {
    // Failures are counted from this baseline, so the test does not depend on what the save
    // already holds.
    const int failed = FailedLevels();
    Game()->ChangeState(GameState::Gameing);
    Frames(10);
    PressBack();
    EXPECT_EQ(FailedLevels(), failed + 1);
    EXPECT_EQ(Game()->GameState(), GameState::Ready) << "the lobby of the same level";
    EXPECT_EQ(Player().CurrLevel(), PlayedLevel);

    Game()->ChangeState(GameState::Gameing);
    Player().IsCurrLevelHit(true);
    // Running out of hit points opens the restart screen within this call: the check below runs no
    // frame first.
    Player().SetHp(0);
    ReStartUI* restart = Views().GetView<ReStartUI>();
    ASSERT_TRUE(IsOpen(restart));
    PressBack();
    EXPECT_FALSE(IsOpen(restart));
    // One failure came from the key in the level and one from this round, so dying and then
    // leaving with the key counts once, not twice.
    EXPECT_EQ(FailedLevels(), failed + 2);
    EXPECT_EQ(Game()->GameState(), GameState::Ready);
}

TEST_F(BackKeyTest, AVideoCannotBeSkippedWithTheKeyBeforeItPays) {
    Game()->ChangeState(GameState::Gameing);
    Level()->rewardGold = 40;
    Level()->isComplete = true;
    Game()->ChangeState(GameState::End);
    Frames(70);
    GameResultUI* result = Views().GetView<GameResultUI>();
    ASSERT_TRUE(IsOpen(result));
    // Taken before the video starts, so it serves both checks: nothing paid while the key is
    // pressed, and the payment after the video.
    const double before = Gold();
    Press(result->btnVideo);
    Frames(5);
    for (int press = 0; press < 3; ++press)
        PressBack();
    EXPECT_TRUE(IsOpen(result)) << "the key reached nothing under the video";
    EXPECT_EQ(Gold(), before);
    WatchAndClose();
    // The multiplier is drawn at random, so no exact sum is expected; more than 40 is enough to
    // tell a multiple from the plain reward, as a double would pay 80.
    EXPECT_GT(Gold() - before, 40) << "the video paid its multiple";
}

} // namespace
} // namespace umbra::test
