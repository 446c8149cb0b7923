// Offline earnings in the started game on the shipped scenes, templates and tables, with a time service
// on the loopback: which absences open the offline screen over the main screen, what it pays, that an
// absence is paid once across launches, and the return from the background.
#include "engine/core/Settings.h"
#include "engine/store/Prefs.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/player/GameToolGold.h"
#include "game/player/OfflineEarnings.h"
#include "game/root/GameApp.h"
#include "game/root/GameToolTime.h"
#include "game/root/OfflineReturn.h"
#include "game/screens/MainUI.h"
#include "game/screens/OffLineUI.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TimeFixtures.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace umbra::test {
namespace {

constexpr int64_t Minute = 60;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;
// The game clock's reading once the service has answered; level 2, where the profile stands, pays 150.
constexpr int64_t ServerNow = 1'766'000'000;

class OfflineReturnTest : public ScreensFixture {
protected:
    void SetUp() override {
        server.SetReply(200, ReplyFor(ServerNow));
        ScreensFixture::SetUp();
        WaitForTimeRequests(1);
    }
    void BeforeLaunch() override {
        if (storeFolder) {
            // The same profile on a store kept in a folder, which outlives the engine as a phone's does.
            ASSERT_TRUE(Prefs::Open(storeFolder->Path()));
            PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, PlayedLevel);
            PlayerPrefsTools::SetData("NewUserGuide", false);
        }
        Settings::Set("timeService.host", "127.0.0.1");
        Settings::Set("timeService.port", serviceUp ? server.Port() : UnusedLoopbackPort());
        Settings::Set("timeService.caFile", server.CertificateFile());
        Settings::Set("timeService.timeoutMs", 20000);
        if (departure) {
            PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineTimeKey,
                                      static_cast<double>(departure->seconds));
            PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineClockKey, departure->onServerClock);
            if (!stampedByAnEarlierBuild) PlayerPrefsTools::SetData(PlayerPrefsKey::OffLineUtcKey, true);
        }
    }

    // The service's answer is in milliseconds and runs 8 hours ahead of the clock it sets.
    static std::string ReplyFor(int64_t gameClock) {
        return "a=" + std::to_string((gameClock + 8 * Hour) * 1000);
    }
    void WaitForTimeRequests(int done) {
        // Longer than the request's own time-out, which ends it too, so a slow machine is not a failure.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (GameTool::TimeRequestsDone < done && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(GameTool::TimeRequestsDone, done) << "the time request finishes";
        Frames(1);
    }
    /// Ends this launch and starts the game again on the same store, as a player reopening it does.
    void Relaunch() {
        engine.reset();
        departure.reset();
        StartEngine();
        InstallServices();
        BeforeLaunch();
        Launch();
        WaitForTimeRequests(1);
    }
    void ComeBackAfter(int64_t seconds) {
        const int requests = GameTool::TimeRequestsDone;
        engine->EnterBackground();
        server.SetReply(200, ReplyFor(GameTool::GetTime() + seconds));
        engine->ReturnToForeground();
        WaitForTimeRequests(requests + 1);
    }
    static OffLineUI* OpenOffer() {
        OffLineUI* view = Views().GetView<OffLineUI>();
        return IsOpen(view) ? view : nullptr;
    }

    ScopedTimeZone zone{"UTC0"};
    TlsTestServer server;
    bool serviceUp = true;
    std::optional<OfflineEarnings::ClockReading> departure;
    bool stampedByAnEarlierBuild = false;    // whose clock ran by the device's time zone
    std::unique_ptr<TempFolder> storeFolder; // none: the store lives in memory for one launch
};

// Each case is its own first launch: SetUp stamps the departure the case gives.
class OfflineStartTest : public OfflineReturnTest {
protected:
    void SetUp() override {}
    void LaunchAfter(OfflineEarnings::ClockReading left, bool answers) {
        departure = left;
        serviceUp = answers;
        OfflineReturnTest::SetUp();
    }
};

TEST_F(OfflineStartTest, AStartAfterTenMinutesToTheCapOnTheServerClockOffersTheGoldOverTheMainScreen) {
    struct Case {
        const char* name;
        int64_t away;
        bool leftOnServerClock;
        bool serviceAnswers;
        std::optional<double> offered; // none: no screen opens
    };
    const Case cases[] = {
        {"one second short of ten minutes", 10 * Minute - 1, true, true, std::nullopt},
        {"exactly ten minutes", 10 * Minute, true, true, 50},
        {"three hours", 3 * Hour, true, true, 900},
        {"exactly the cap", 8 * Hour, true, true, 2400},
        {"two days pay the cap", 2 * Day, true, true, 2400},
        {"the clock moved back", -3 * Hour, true, true, std::nullopt},
        {"an absurd absence", 400 * Day, true, true, std::nullopt},
        {"left on the device clock", 3 * Hour, false, true, std::nullopt},
        {"the time service does not answer", 3 * Hour, true, false, std::nullopt},
    };
    // The device clock stands still, so the stamp a game on it writes can be compared to the second.
    ScopedUtcClock deviceClock(DateTime::UnixEpoch().AddSeconds(static_cast<double>(ServerNow)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchAfter({ServerNow - c.away, c.leftOnServerClock}, c.serviceAnswers);
        EXPECT_TRUE(IsOpen(Views().GetView<MainUI>()));
        OffLineUI* view = OpenOffer();
        ASSERT_EQ(view != nullptr, c.offered.has_value());
        if (view) {
            EXPECT_EQ(view->rewardGold, *c.offered);
            EXPECT_EQ(view->lblOffLineValue->text, "+" + GameTool::GoldToString(*c.offered) + " gold");
            EXPECT_EQ(view->lblMultiple->text, "×3");
            const double before = Gold();
            Press(view->btnCollect);
            EXPECT_EQ(Gold() - before, *c.offered);
            EXPECT_FALSE(IsOpen(view));
        }
        // Measured or not, the absence is spent: the departure is now, on the clock the game runs on. The
        // server clock runs on while the screen is worked, which on a loaded sanitizer run takes seconds;
        // a minute still tells a fresh stamp from the hours-old one.
        EXPECT_NEAR(GameApp::OffLineTime(), static_cast<double>(GameTool::GetTime()), 60.0);
        EXPECT_EQ(PlayerPrefsTools::GetData(PlayerPrefsKey::OffLineClockKey, !c.serviceAnswers),
                  c.serviceAnswers);
        TearDown();
    }
}

TEST_F(OfflineStartTest, AnAbsenceIsPaidOnceEvenWhenTheGameIsReopened) {
    storeFolder = std::make_unique<TempFolder>();
    LaunchAfter({ServerNow - 3 * Hour, true}, true);
    OffLineUI* view = OpenOffer();
    ASSERT_NE(view, nullptr);
    Press(view->btnCollect);
    const double paid = Gold();
    EXPECT_EQ(paid, 900);
    server.SetReply(200, ReplyFor(ServerNow + Minute));
    Relaunch();
    EXPECT_EQ(OpenOffer(), nullptr);
    EXPECT_EQ(Gold(), paid);

    // Left unpaid, it is offered again, the same hours and no more, until it is paid.
    TearDown();
    storeFolder = std::make_unique<TempFolder>();
    LaunchAfter({ServerNow - 3 * Hour, true}, true);
    ASSERT_NE(OpenOffer(), nullptr);
    server.SetReply(200, ReplyFor(ServerNow + Minute));
    Relaunch();
    view = OpenOffer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rewardGold, 900);
    Press(view->btnCollect);
    EXPECT_EQ(Gold(), 900);
    server.SetReply(200, ReplyFor(ServerNow + 2 * Minute));
    Relaunch();
    EXPECT_EQ(OpenOffer(), nullptr);
    EXPECT_EQ(Gold(), 900);
}

// The game clock counts UTC seconds whatever the device's zone: quitting in one zone and starting again
// in another is paid for the time away, no more and no less, and a stamp of an earlier build, whose
// clock ran by the zone, reads as the time it meant.
TEST_F(OfflineStartTest, ChangingTheTimeZoneNeitherStretchesNorShrinksAnAbsence) {
    constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";
    constexpr const char* Shanghai = "CST-8";
    struct Case {
        const char* name;
        const char* left;
        const char* back;
        int64_t away;
        std::optional<double> offered;
    };
    const Case cases[] = {
        {"New York, then Shanghai a minute later", NewYork, Shanghai, Minute, std::nullopt},
        {"Shanghai, then New York a minute later", Shanghai, NewYork, Minute, std::nullopt},
        {"New York, then Shanghai three hours later", NewYork, Shanghai, 3 * Hour, 900},
        {"Shanghai, then New York three hours later", Shanghai, NewYork, 3 * Hour, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeFolder = std::make_unique<TempFolder>();
        std::optional<ScopedTimeZone> deviceZone;
        deviceZone.emplace(c.left);
        LaunchAfter({ServerNow - 5 * Minute, true}, true);
        ASSERT_EQ(OpenOffer(), nullptr);
        deviceZone.reset();
        deviceZone.emplace(c.back);
        server.SetReply(200, ReplyFor(ServerNow + c.away));
        Relaunch();
        OffLineUI* view = OpenOffer();
        ASSERT_EQ(view != nullptr, c.offered.has_value());
        if (view) {
            EXPECT_EQ(view->rewardGold, *c.offered);
        }
        TearDown();
    }

    // New York runs 5 hours behind UTC, in 1970 as in this December: that clock stamped 10 hours early.
    storeFolder.reset();
    stampedByAnEarlierBuild = true;
    ScopedTimeZone deviceZone(NewYork);
    LaunchAfter({ServerNow - 3 * Hour - 10 * Hour, true}, true);
    OffLineUI* view = OpenOffer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rewardGold, 900);
}

// The time service answers while the loading screen is still up: the offer waits for the main screen
// and opens above it, where the first tap of the lobby cannot close it unseen.
class OfflineAnswerDuringLoadingTest : public OfflineStartTest {
protected:
    void WhileLoading() override {
        // Slow frames, as on a phone, give the answer time to come while the main scene loads. The
        // handshake is the slow part on a loaded machine (a sanitizer build beside other jobs), so the
        // first frames wait for the service to have read the request; the answer itself then takes
        // far less than the loading screen's remaining frames.
        const auto handshakeLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < handshakeLimit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (GameTool::TimeRequestsDone > 0 && !answeredWhileLoading) answeredWhileLoading = true;
    }
    bool answeredWhileLoading = false;
};

TEST_F(OfflineAnswerDuringLoadingTest, TheOfferOpensOverTheMainScreen) {
    LaunchAfter({ServerNow - 3 * Hour, true}, true);
    ASSERT_TRUE(answeredWhileLoading) << "the answer came before the main scene was up";
    OffLineUI* view = OpenOffer();
    ASSERT_NE(view, nullptr);
    const MainUI* main = Views().GetView<MainUI>();
    ASSERT_TRUE(IsOpen(main));
    EXPECT_GT(view->Canvas->sortingOrder, main->Canvas->sortingOrder);
    Press(view->btnCollect);
    EXPECT_EQ(Gold(), 900);
}

// A run that ends without its quit moment (a crash, a kill) has renewed its departure as it went, so
// the next start pays for the time away after it, not for the play before it.
TEST_F(OfflineStartTest, ARunKilledInPlayIsNotPaidForItsPlay) {
    storeFolder = std::make_unique<TempFolder>();
    LaunchAfter({ServerNow - 5 * Minute, true}, true);
    Game()->ChangeState(GameState::Gameing);
    Level()->GameEnd(); // no guard ends the attempt, however long it lasts
    for (int frame = 0; frame < 10'000 && GameTool::GetTime() < ServerNow + 12 * Minute; ++frame)
        Frames(1, 1.0f / 3.0f);
    ASSERT_GE(GameTool::GetTime(), ServerNow + 12 * Minute) << "twelve minutes of play";
    // The engine ends without the quit moment, as a killed game does; it starts again a minute later.
    server.SetReply(200, ReplyFor(GameTool::GetTime() + Minute));
    Relaunch();
    EXPECT_EQ(OpenOffer(), nullptr);
}

TEST_F(OfflineStartTest, TheVideoPaysThreeTimesOnlyWhenItReportsItsReward) {
    struct Case {
        const char* name;
        bool available;
        bool watchedToTheEnd;
        double paid;
        bool staysOpen;
    };
    const Case cases[] = {
        {"no video available", false, false, 0, true},
        {"closed before its end", true, false, 0, true},
        {"watched to its end", true, true, 2700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchAfter({ServerNow - 3 * Hour, true}, true);
        Settings::Set("advert.videoAvailable", c.available);
        OffLineUI* view = OpenOffer();
        ASSERT_NE(view, nullptr);
        Press(view->btnVideo);
        if (c.watchedToTheEnd) {
            WatchAndClose();
        } else {
            Frames(5);
            if (c.available) sdk->Close();
            Frames(1);
        }
        EXPECT_EQ(Gold(), c.paid);
        EXPECT_EQ(IsOpen(view), c.staysOpen);
        TearDown();
    }
}

TEST_F(OfflineReturnTest, ComingBackFromTheBackgroundOffersTheTimeAwayOnceTheClockIsSetAgain) {
    EXPECT_EQ(OpenOffer(), nullptr) << "a first start has no departure to pay for";
    ComeBackAfter(5 * Minute);
    EXPECT_EQ(OpenOffer(), nullptr);
    ComeBackAfter(2 * Hour + 30);
    OffLineUI* view = OpenOffer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rewardGold, 600);
    // Away again with the offer still on screen: the two absences are offered together.
    ComeBackAfter(Hour);
    EXPECT_EQ(OpenOffer(), view);
    EXPECT_EQ(view->rewardGold, 900);
    Press(view->btnCollect);
    EXPECT_EQ(Gold(), 900);
}

TEST_F(OfflineReturnTest, AnAbsenceMeasuredDuringALevelWaitsForTheMainScreen) {
    Game()->ChangeState(GameState::Gameing);
    // The guards leave, so none catches the idle assassin however long the time service takes.
    Level()->GameEnd();
    ComeBackAfter(Hour);
    EXPECT_EQ(OpenOffer(), nullptr);
    EXPECT_GE(OfflineReturn::getInstance().PendingSeconds(), Hour);
    Game()->ChangeState(GameState::Ready);
    OffLineUI* view = OpenOffer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->rewardGold, 300);
}

} // namespace
} // namespace umbra::test
