// The result screen of a won level in the running game: what it shows, what each way out pays, and
// that it always hands the game back to Ready with a fresh level.
#include "game/screens/GameResultUI.h"
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/PlayRequests.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace umbra::test {
namespace {

class GameResultUITest : public ScreensFixture {
protected:
    /// The result of the current level with that much gold, opened as the play code opens it.
    GameResultUI* OpenResult(double gold) {
        Level()->rewardGold = gold;
        PlayRequests::Get().OpenResult(*Level());
        GameResultUI* view = Views().GetView<GameResultUI>();
        EXPECT_TRUE(IsOpen(view));
        return view;
    }
    /// Wins the current level with that much gold as the play code does, and waits for its result.
    GameResultUI* WinLevel(double gold) {
        Game()->ChangeState(GameState::Gameing);
        Level()->rewardGold = gold;
        Level()->isComplete = true;
        Game()->ChangeState(GameState::End);
        GameResultUI* view = nullptr;
        for (int frame = 0; frame < 120 && !IsOpen(view); ++frame) {
            Frames(1);
            view = Views().GetView<GameResultUI>();
        }
        EXPECT_TRUE(IsOpen(view)) << "the result opens after a won level";
        return view;
    }
    /// Shows the result again until it draws the multiplier m (the draws repeat with the engine's seed).
    void Draw(GameResultUI* view, int m) {
        for (int attempt = 0; attempt < 100 && view->mupile != m; ++attempt)
            view->Show(Level());
        EXPECT_EQ(view->mupile, m);
    }
};

// The same game on a save kept in a folder, ended and started again as a player does.
class GameResultOverARestartTest : public GameResultUITest {
protected:
    void BeforeLaunch() override {
        ASSERT_TRUE(Prefs::Open(data.Path()));
        if (launches++ > 0) return;
        PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, PlayedLevel);
        PlayerPrefsTools::SetData("NewUserGuide", false);
    }
    void Relaunch() {
        engine.reset();
        StartEngine();
        InstallServices();
        BeforeLaunch();
        Launch();
    }
    TempFolder data;
    int launches = 0;
};

// The level counts as passed when it ends and its gold is paid on the result screen: a game ended in
// between shows the result again at its next start, until it is paid, and pays it once.
TEST_F(GameResultOverARestartTest, AResultLeftUnpaidIsShownAgainAtTheNextStartAndPaidOnce) {
    WinLevel(120);
    Relaunch();
    EXPECT_EQ(Player().CurrLevel(), PlayedLevel + 1);
    GameResultUI* view = Views().GetView<GameResultUI>();
    ASSERT_TRUE(IsOpen(view)) << "the unpaid result is back";
    EXPECT_EQ(view->lblLevel->text, "Level " + std::to_string(PlayedLevel));
    EXPECT_EQ(view->rewardGold, 120);
    Relaunch();
    view = Views().GetView<GameResultUI>();
    ASSERT_TRUE(IsOpen(view)) << "still unpaid";
    Press(view->btnCollect);
    EXPECT_EQ(Gold(), 120);
    EXPECT_FALSE(IsOpen(view));
    EXPECT_EQ(Game()->GameState(), GameState::Ready);
    Relaunch();
    EXPECT_FALSE(IsOpen(Views().GetView<GameResultUI>()));
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(Player().CurrLevel(), PlayedLevel + 1);
}

TEST_F(GameResultUITest, TheScreenShowsTheLevelAndItsGoldFormatted) {
    const std::pair<double, const char*> golds[] = {
        {120, "+120"}, {0, "+0"}, {1500, "+1.50K"}, {12345, "+12.3K"}};
    for (const auto& [gold, shown] : golds) {
        SCOPED_TRACE(gold);
        GameResultUI* view = OpenResult(gold);
        EXPECT_EQ(view->lblGold->text, shown);
        EXPECT_EQ(view->lblLevel->text, "Level " + std::to_string(PlayedLevel));
        EXPECT_EQ(view->rewardGold, gold);
    }
}

TEST_F(GameResultUITest, MultipliersComeInEqualSharesAndThePictureAlwaysMatches) {
    const std::map<int, std::string> pictures = {{2, "Texture/UI/U_J_jiesuan04"},
                                                 {3, "Texture/UI/U_J_jiesuan05"},
                                                 {5, "Texture/UI/U_J_jiesuan06"},
                                                 {7, "Texture/UI/U_J_jiesuan07"}};
    GameResultUI* view = OpenResult(120);
    constexpr int Results = 4000;
    std::map<int, int> drawn;
    for (int result = 0; result < Results; ++result) {
        view->Show(Level());
        ++drawn[view->mupile];
        ASSERT_TRUE(pictures.contains(view->mupile)) << view->mupile;
        ASSERT_NE(view->picMupile->sprite, nullptr);
        ASSERT_EQ(view->picMupile->sprite->resourcePath, pictures.at(view->mupile));
    }
    // A fair draw of 4000 lands within five standard deviations (about 137) of 1000 for each.
    for (const auto& [m, count] : drawn) {
        SCOPED_TRACE(m);
        EXPECT_NEAR(count, Results / 4, 137);
    }
    EXPECT_EQ(drawn.size(), 4u);
}

TEST_F(GameResultUITest, CollectPaysOnceAndTheVideoPaysTheMultipleOnlyWhenItPaysOut) {
    struct Case {
        const char* name;
        std::function<void(GameResultUI*)> leave;
        double paid;
    };
    const Case cases[] = {
        {"collect", [](GameResultUI* view) { Press(view->btnCollect); }, 120},
        {"a video watched to its end with 5 drawn",
         [this](GameResultUI* view) {
             Press(view->btnVideo);
             WatchAndClose();
         },
         600},
        {"a video closed early",
         [this](GameResultUI* view) {
             Press(view->btnVideo);
             Frames(10);
             sdk->Close();
             Frames(2);
         },
         0},
        {"no video available",
         [this](GameResultUI* view) {
             Settings::Set("advert.videoAvailable", false);
             Press(view->btnVideo);
             WatchToTheEnd();
             Settings::Set("advert.videoAvailable", true);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameResultUI* view = WinLevel(120);
        ASSERT_NE(view, nullptr);
        Draw(view, 5);
        const LevelItem* wonLevel = Level();
        const double before = Gold();
        c.leave(view);
        EXPECT_EQ(Gold() - before, c.paid);
        const bool paid = c.paid > 0;
        EXPECT_EQ(IsOpen(view), !paid);
        EXPECT_EQ(Game()->GameState(), paid ? GameState::Ready : GameState::End);
        EXPECT_EQ(Level() != wonLevel, paid) << "paying rebuilds the level for the next play";
        if (!paid) {
            EXPECT_TRUE(view->btnVideo->GetGameObject()->ActiveInHierarchy());
            EXPECT_TRUE(view->btnCollect->GetGameObject()->ActiveInHierarchy());
            Press(view->btnCollect);
            EXPECT_EQ(Gold() - before, 120) << "the screen still pays once";
        }
        EXPECT_FALSE(IsOpen(view));
        Frames(2);
    }
}

TEST_F(GameResultUITest, AVideoRewardArrivingAfterCollectPaysNeitherThatResultNorTheNext) {
    GameResultUI* view = WinLevel(120);
    ASSERT_NE(view, nullptr);
    Draw(view, 3);
    const double before = Gold();
    Press(view->btnVideo);
    Frames(1);
    // The reward is still to come when the player has already collected and the next result is up.
    view->OnBtnCollectClick();
    OpenResult(80);
    WatchAndClose();
    EXPECT_EQ(Gold() - before, 120);
    EXPECT_TRUE(IsOpen(view));
}

} // namespace
} // namespace umbra::test
