/*
 * Drives the advert simulator with a hand-stepped clock and checks which callbacks it raises, in
 * what order and when. A recorder turns each callback into a line of text, so a whole run is
 * compared as one list. Showing a video only queues it: the first Advance opens it, later ones
 * count down its length, and closing ends it. Settings supply the length and availability, and a
 * few tests change them before a show.
 */
#include "engine/sdk/AdvertSimulator.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra {
namespace {

// Writes down every callback it hears, with its argument.
class CallbackRecorder final : public RewardedVideoListener {
public:
    void OnRewardedVideoAdOpened() override { heard.push_back("opened"); }
    void OnRewardedVideoAdClosed() override { heard.push_back("closed"); }
    void OnRewardedVideoAdStarted() override { heard.push_back("started"); }
    void OnRewardedVideoAdEnded() override { heard.push_back("ended"); }
    // The placement goes into the text, so a reward given for the wrong placement fails the
    // comparison just as a wrong order does.
    void OnRewardedVideoAdRewarded(const std::string& placement) override {
        heard.push_back("rewarded " + placement);
    }
    void OnRewardedVideoAdShowFailed(const std::string& error) override {
        heard.push_back("failed " + error);
    }
    void OnRewardedVideoAdClicked(const std::string& placement) override {
        heard.push_back("clicked " + placement);
    }
    std::vector<std::string> heard;
};

// Each test is a run of its own, so the settings it makes go when it ends.
class AdvertSimulatorTest : public test::EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        // One second is 50 steps of 0.02, which the timings in the tests rely on. Tests that need
        // another length set it again before showing.
        Settings::Set("advert.videoSeconds", 1.0);
        sdk.Init("0A1B2C3D");
        sdk.AddRewardedVideoListener(&recorder);
    }

    /// Advances in steps of the fixed frame time.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest step, because a division such as 0.98 / 0.02 may land
        // just under 49 and would lose a step if cut off.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i)
            sdk.Advance(0.02);
    }

    // These are public because the scripts below reach them through a reference to this class,
    // which protected members would not allow.
    AdvertSimulator sdk;
    CallbackRecorder recorder;
};

TEST_F(AdvertSimulatorTest, RaisesTheCallbacksInTheOrderOfTheMediationSdk) {
    using Script = std::function<void(AdvertSimulatorTest&)>;
    struct Case {
        const char* name;
        Script script;
        std::vector<std::string> heard;
    };
    // The opening step does not count towards the length, so a one-second video ends on step 51.
    // Playing 0.02 and then 0.98 makes 50 steps, which is 0.98 seconds watched and no reward. A
    // Close before the first step does nothing, and the video still opens.
    const Case cases[] = {
        {"watched to the end, then closed",
         [](auto& t) { t.sdk.ShowRewardedVideo("Task"), t.Play(1.5), t.sdk.Close(); },
         {"opened", "started", "ended", "rewarded Task", "closed"}},
        {"closed halfway",
         [](auto& t) { t.sdk.ShowRewardedVideo("Task"), t.Play(0.5), t.sdk.Close(); },
         {"opened", "started", "closed"}},
        {"closed a frame before the end",
         [](auto& t) { t.sdk.ShowRewardedVideo("Task"), t.Play(0.02), t.Play(0.98), t.sdk.Close(); },
         {"opened", "started", "closed"}},
        {"clicked while playing",
         [](auto& t) {
             // The click comes after 10 steps and 50 more follow, so 59 count: 1.18 seconds, past
             // the end.
             t.sdk.ShowRewardedVideo("GameResult"), t.Play(0.2), t.sdk.Click(), t.Play(1), t.sdk.Close();
         },
         {"opened", "started", "clicked GameResult", "ended", "rewarded GameResult", "closed"}},
        {"closed before it appeared",
         [](auto& t) { t.sdk.ShowRewardedVideo("Task"), t.sdk.Close(), t.Play(0.1); },
         {"opened", "started"}},
        {"a second show while one plays",
         [](auto& t) {
             // The refused request leaves the first video running; the extra step gives its
             // failure callback time to arrive.
             t.sdk.ShowRewardedVideo("Task"), t.Play(0.1), t.sdk.ShowRewardedVideo("SkinGetGold"),
                 t.Play(0.02);
         },
         {"opened", "started", "failed An advert is already showing"}},
        {"no video available",
         [](auto& t) {
             Settings::Set("advert.videoAvailable", false), t.sdk.ShowRewardedVideo("Task"), t.Play(2);
         },
         {"failed No ads to show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one simulator, so each starts by undoing the last: availability is
        // switched back on, a video left open is closed, and the record is cleared after one more
        // step so that leftover callbacks are not counted in the new case.
        Settings::Set("advert.videoAvailable", true);
        sdk.Close();
        Play(0.02);
        recorder.heard.clear();
        c.script(*this);
        EXPECT_EQ(recorder.heard, c.heard);
    }
}

TEST_F(AdvertSimulatorTest, TheRewardWaitsForTheWholeLengthAndNothingHappensUntilTheFirstAdvance) {
    Settings::Set("advert.videoSeconds", 2.5);
    sdk.ShowRewardedVideo("Task");
    EXPECT_TRUE(recorder.heard.empty()) << "callbacks never arrive inside the show request";
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable()) << "one advert at a time";
    // This is 125 steps, of which the first opens the video and 124 count: 2.48 of 2.5 seconds,
    // leaving 0.02. The tolerance absorbs the rounding of repeated additions.
    Play(2.5);
    EXPECT_EQ(recorder.heard.size(), 2u) << "the first advance only opens the video";
    EXPECT_NEAR(sdk.Playback()->RemainingSeconds(), 0.02, 1e-9);
    Play(0.02);
    EXPECT_EQ(recorder.heard.back(), "rewarded Task");
    Play(5);
    // The four are opened, started, ended and rewarded.
    EXPECT_EQ(recorder.heard.size(), 4u) << "a finished video is rewarded once however long it stays open";
    sdk.Close();
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

// Before the pause 24 steps count, 0.48 seconds. The 3 seconds in the background would finish the
// video if they counted; the 0.6 afterwards brings the total to 1.08 and earns the reward.
TEST_F(AdvertSimulatorTest, TheCountdownStandsStillWhileTheApplicationIsInTheBackground) {
    sdk.ShowRewardedVideo("Task");
    Play(0.5);
    sdk.OnApplicationPause(true);
    Play(3);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"opened", "started"}));
    sdk.OnApplicationPause(false);
    Play(0.6);
    EXPECT_EQ(recorder.heard.back(), "rewarded Task");
}

TEST_F(AdvertSimulatorTest, AListenerRemovedDuringACallbackHearsNothingMore) {
    struct Remover final : RewardedVideoListener {
        AdvertSdk* sdk = nullptr;
        RewardedVideoListener* victim = nullptr;
        void OnRewardedVideoAdOpened() override { sdk->RemoveRewardedVideoListener(victim); }
    };
    CallbackRecorder late;
    Remover remover;
    remover.sdk = &sdk;
    remover.victim = &late;
    sdk.RemoveRewardedVideoListener(&recorder);
    // The order matters: the remover is told first and drops the other listener while the opened
    // callback is still being handed round, so the simulator must cope with its list changing
    // under it.
    sdk.AddRewardedVideoListener(&remover);
    sdk.AddRewardedVideoListener(&late);
    sdk.AddRewardedVideoListener(&late);
    EXPECT_EQ(sdk.RewardedVideoListenerCount(), 2u) << "a listener is subscribed once";
    sdk.ShowRewardedVideo("Task");
    Play(2);
    EXPECT_TRUE(late.heard.empty());
}

using AdvertSimulatorSetupTest = test::EngineFixture;

// Uses the bare engine fixture, since the other one has already initialised a simulator with a
// key.
TEST_F(AdvertSimulatorSetupTest, StaysOffWithoutAKeyAndNeverLogsTheKey) {
    test::ExpectLoggedError noKey("no app key was given");
    test::ExpectLoggedError tooEarly("before initialisation");
    log::Capture capture;
    AdvertSimulator unkeyed;
    unkeyed.Init("");
    EXPECT_FALSE(unkeyed.Initialised());
    EXPECT_FALSE(unkeyed.IsRewardedVideoAvailable());
    unkeyed.ShowRewardedVideo("Task");
    unkeyed.LoadBanner(BannerSize::Standard(), BannerPosition::Bottom);
    EXPECT_FALSE(unkeyed.Playback());
    EXPECT_FALSE(unkeyed.Banner());
    // One error for the video request and one for the banner; neither leaves anything showing.
    EXPECT_EQ(capture.Count("before initialisation"), 2);

    AdvertSimulator keyed;
    keyed.Init("9F8E7D6C");
    // A repeated Init must leave the simulator usable.
    keyed.Init("9F8E7D6C");
    EXPECT_TRUE(keyed.IsRewardedVideoAvailable());
    // The capture has been open since before either Init, so lines logged by both calls are
    // searched.
    for (const log::Line& line : capture.Lines())
        EXPECT_EQ(line.text.find("9F8E7D6C"), std::string::npos) << line.text;
}

TEST_F(AdvertSimulatorTest, InterstitialsAndBannersFollowTheirSettingsAndRaiseNoRewardedCallbacks) {
    EXPECT_FALSE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial();
    EXPECT_FALSE(sdk.Playback()) << "nothing shows before a load";

    // Loading while the setting is off leaves nothing ready, so a new load is needed after it is
    // switched on.
    Settings::Set("advert.interstitialAvailable", false);
    sdk.LoadInterstitial();
    EXPECT_FALSE(sdk.IsInterstitialReady());
    Settings::Set("advert.interstitialAvailable", true);
    sdk.LoadInterstitial();
    EXPECT_TRUE(sdk.IsInterstitialReady());
    sdk.ShowInterstitial();
    ASSERT_TRUE(sdk.Playback());
    EXPECT_EQ(sdk.Playback()->kind, AdvertKind::Interstitial);
    EXPECT_FALSE(sdk.IsInterstitialReady()) << "a shown interstitial is used up";
    // Playing, clicking and closing are the steps that raise callbacks for a rewarded video; here
    // the recorder must stay empty.
    Play(5);
    sdk.Click();
    sdk.Close();
    EXPECT_FALSE(sdk.Playback());
    EXPECT_TRUE(recorder.heard.empty());

    sdk.LoadBanner({728, 90}, BannerPosition::Top);
    ASSERT_TRUE(sdk.Banner());
    EXPECT_EQ(sdk.Banner()->size.width, 728);
    EXPECT_EQ(sdk.Banner()->position, BannerPosition::Top);
    sdk.HideBanner();
    EXPECT_FALSE(sdk.Banner());
}

TEST_F(AdvertSimulatorTest, ALengthThatIsNoPositiveNumberFallsBackWithAWarning) {
    Settings::Set("advert.videoSeconds", -3.0);
    test::ExpectLoggedError expected("advert.videoSeconds");
    log::Capture capture;
    sdk.ShowRewardedVideo("Task");
    EXPECT_EQ(capture.Count("advert.videoSeconds"), 1);
    // The playback already exists before the first Advance, with a positive length in place of the
    // -3 that was set.
    EXPECT_GT(sdk.Playback()->lengthSeconds, 0);
}

} // namespace
} // namespace umbra
