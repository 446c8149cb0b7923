/*
 * Follows a rewarded video from the request, through the advert simulator's callbacks, to the
 * logged events and the reward, then checks the SDK's set-up, the other advert kinds and the event
 * texts. ShowVideo logs a click and, when a video can play, a show; later callbacks log Complete
 * or Fail, and the rewarded one also pays. Events() rebuilds that trail from the recorded bridge
 * calls, so the expected lists also fix the order. AdsEntityTest calls the callbacks directly,
 * with no simulator between.
 */
#include "game/services/SDKManager.h"

#include "engine/core/Log.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "tests/game/services/ServicesFixture.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include <optional>

namespace umbra {
namespace {

using EventList = std::vector<std::string>;

class RewardedVideoTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Init reads the app key from the settings, so it has to follow the base SetUp, which
        // stores a valid one.
        IronSourceSDK::Instance()->Init();
    }
};

TEST_F(RewardedVideoTest, AWatchedVideoPaysOnceOnItsRewardedCallbackAndLogsEachStep) {
    int rewards = 0;
    EventList eventsAtReward;
    SDKManager::ShowVideo(ADTrigger::GameResult, [&] {
        ++rewards;
        // The trail is copied inside the reward to show that Complete is already logged when the
        // payment runs.
        eventsAtReward = Events();
    });
    EXPECT_EQ(Events(), (EventList{"GameResult_Click", "GameResult_Show"}));
    Frames(30);
    EXPECT_EQ(rewards, 0) << "nothing is paid while the video plays";
    WatchToTheEnd();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(eventsAtReward, (EventList{"GameResult_Click", "GameResult_Show", "GameResult_Complete"}));
    // The reward came when the video ended, yet closing it still logs Fail. A Fail event therefore
    // marks the close and does not mean that nothing was paid.
    sdk->Close();
    Frames(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Events(),
              (EventList{"GameResult_Click", "GameResult_Show", "GameResult_Complete", "GameResult_Fail"}));
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyOnlyFails) {
    int rewards = 0;
    SDKManager::ShowVideo(ADTrigger::ReStartGame, [&] { ++rewards; });
    Frames(20);
    sdk->Close();
    // Runs past the moment the one-second video would have ended, so a reward that came late in
    // spite of the close would be caught.
    WatchToTheEnd();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(Events(), (EventList{"ReStartGame_Click", "ReStartGame_Show", "ReStartGame_Fail"}));
}

TEST_F(RewardedVideoTest, WithNoVideoAvailableOnlyTheClickIsLogged) {
    Settings::Set("advert.videoAvailable", false);
    bool paid = false;
    SDKManager::ShowVideo(ADTrigger::GameResult, [&] { paid = true; });
    WatchToTheEnd();
    EXPECT_FALSE(paid);
    EXPECT_FALSE(sdk->Playback());
    EXPECT_EQ(Events(), (EventList{"GameResult_Click"}));
}

TEST_F(RewardedVideoTest, ANewRequestReplacesTheOldOneForEveryLaterCallback) {
    Settings::Set("advert.videoAvailable", false);
    std::vector<std::string> paid;
    // With no video available this request only logs its click, and its reward is still waiting
    // when the next one arrives. If it went on listening, the second video would pay both.
    SDKManager::ShowVideo(ADTrigger::Task, [&] { paid.push_back("Task"); });
    Settings::Set("advert.videoAvailable", true);
    SDKManager::ShowVideo(ADTrigger::SkinGetGold, [&] { paid.push_back("SkinGetGold"); });
    EXPECT_EQ(sdk->RewardedVideoListenerCount(), 1u) << "only the current request hears the SDK";
    WatchToTheEnd();
    EXPECT_EQ(paid, (std::vector<std::string>{"SkinGetGold"}));
    EXPECT_EQ(Events(),
              (EventList{"Task_Click", "SkinGetGold_Click", "SkinGetGold_Show", "SkinGetGold_Complete"}));
}

TEST_F(RewardedVideoTest, ARewardMayAskForTheNextVideoAndAnEmptyRewardIsAllowed) {
    int second = 0;
    // The inner request is made while the first video is still on screen, so it logs a click but
    // no show, and its reward never runs.
    SDKManager::ShowVideo(ADTrigger::Task,
                          [&] { SDKManager::ShowVideo(ADTrigger::SkinGetGold, [&] { ++second; }); });
    WatchToTheEnd();
    sdk->Close();
    EXPECT_EQ(Events().back(), "SkinGetGold_Fail")
        << "the close of the first video reaches the newer request";
    SDKManager::ShowVideo(ADTrigger::SkinGetGold, nullptr);
    WatchToTheEnd();
    sdk->Close();
    EXPECT_EQ(second, 0);
    // The first round logs Task_Click, Task_Show, Task_Complete, SkinGetGold_Click and
    // SkinGetGold_Fail; the request with the null reward adds Click, Show, Complete and Fail,
    // which makes 5 + 4 = 9.
    EXPECT_EQ(Events().size(), 9u);
}

TEST(AdsEntityTest, EachCallbackLogsItsEventAndOnlyTheRewardedOnePays) {
    struct Case {
        const char* name;
        void (*callback)(AdsEntity&);
        std::vector<std::string> events;
        bool paid;
    };
    const Case cases[] = {
        {"rewarded", [](AdsEntity& e) { e.OnRewardedVideoAdRewarded("Task"); }, {"Task_Complete"}, true},
        {"closed", [](AdsEntity& e) { e.OnRewardedVideoAdClosed(); }, {"Task_Fail"}, false},
        {"show failed",
         [](AdsEntity& e) { e.OnRewardedVideoAdShowFailed("No ads to show"); },
         {"Task_Fail"},
         false},
        {"opened", [](AdsEntity& e) { e.OnRewardedVideoAdOpened(); }, {}, false},
        {"started", [](AdsEntity& e) { e.OnRewardedVideoAdStarted(); }, {}, false},
        {"ended", [](AdsEntity& e) { e.OnRewardedVideoAdEnded(); }, {}, false},
        {"clicked", [](AdsEntity& e) { e.OnRewardedVideoAdClicked("Task"); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine and bridge, so the recorded events belong to that case
        // alone. The bridge is installed after the engine, whose end forgets it.
        Engine engine;
        DesktopBridge& bridge = DesktopBridge::InstallNew();
        bool paid = false;
        AdsEntity entity("Task", [&] { paid = true; });
        c.callback(entity);
        std::vector<std::string> events;
        for (const BridgeCall& call : bridge.ActivityCalls("UMengLogEvent"))
            events.push_back(BridgeString(call.args[0]));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(paid, c.paid);
    }
}

class AdvertSetupTest : public test::ServicesFixture {};

TEST_F(AdvertSetupTest, TheAppKeyStartsTheSdkAndNeverReachesTheLog) {
    struct Case {
        const char* key;
        bool starts;
    };
    // A key that starts the SDK has eight hexadecimal digits, in either case. Seven digits, nine
    // digits, a G or an empty key are refused.
    const Case cases[] = {{"0A1B2C3D", true},   {"0a1b2c3d", true},  {"0A1B2C3", false},
                          {"0A1B2C3DE", false}, {"0A1B2C3G", false}, {"", false}};
    DebugTools::IsOpenLog = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto simulator = std::make_unique<AdvertSimulator>();
        // The plain pointer is taken before the move, because AdvertSdk owns the simulator
        // afterwards. A new simulator each round keeps Initialised() from reporting an earlier
        // key.
        sdk = simulator.get();
        AdvertSdk::Install(std::move(simulator));
        Settings::Set(IronSourceSDK::kAppKeySetting, c.key);
        // Built only for a refused key, since a valid one must not log this error; it lasts until
        // the end of the round.
        std::optional<test::ExpectLoggedError> refused;
        if (!c.starts) refused.emplace("adverts stay off");
        log::Capture capture;
        IronSourceSDK* ironSource = IronSourceSDK::Instance();
        ironSource->Init();
        EXPECT_EQ(sdk->Initialised(), c.starts);
        EXPECT_EQ(capture.Count("adverts stay off"), c.starts ? 0 : 1);
        // A request, the frames to play it and a close are run as well, so the search for the key
        // covers their log lines and not just those of Init.
        SDKManager::ShowVideo(ADTrigger::Task, nullptr);
        Frames(60);
        sdk->Close();
        for (const log::Line& line : capture.Lines()) {
            // The empty key is left out because find with an empty string matches at position 0 of
            // every line, which would fail the check.
            if (*c.key) {
                EXPECT_EQ(line.text.find(c.key), std::string::npos) << line.text;
            }
        }
        // The wrapper is destroyed with its round, so the next Instance() call starts from a new
        // one that reads the next key.
        engine->Destroy(ironSource->GetGameObject());
        Frames(1);
    }
}

TEST_F(AdvertSetupTest, PauseMomentsReachTheSdkUntilTheWrapperIsDestroyed) {
    IronSourceSDK* ironSource = IronSourceSDK::Instance();
    ironSource->Init();
    ironSource->Init();
    EventManager::Call(EventNames::APPLICATION_PAUSE, true);
    EXPECT_TRUE(sdk->Paused());
    EventManager::Call(EventNames::APPLICATION_PAUSE, false);
    EXPECT_FALSE(sdk->Paused()) << "a second Init must not subscribe twice, or one resume would be left over";
    engine->Destroy(ironSource->GetGameObject());
    Frames(1);
    // The wrapper must take its subscription with it, or a later pause event would call into a
    // destroyed object.
    EXPECT_FALSE(EventManager::Has(EventNames::APPLICATION_PAUSE));
}

TEST_F(AdvertSetupTest, InterstitialsAndBannersPassThroughToTheSdk) {
    IronSourceSDK::Instance()->Init();
    SDKManager::ShowInsertVideo();
    EXPECT_FALSE(sdk->Playback()) << "nothing is ready before a load";
    SDKManager::LoadInsertVideo();
    SDKManager::ShowInsertVideo();
    ASSERT_TRUE(sdk->Playback());
    EXPECT_EQ(sdk->Playback()->kind, AdvertKind::Interstitial);
    SDKManager::ShowBanner(true);
    ASSERT_TRUE(sdk->Banner());
    EXPECT_EQ(sdk->Banner()->position, BannerPosition::Bottom);
    EXPECT_EQ(sdk->Banner()->size.width, BannerSize::Standard().width);
    SDKManager::ShowBanner(false);
    EXPECT_FALSE(sdk->Banner());
    // Both questions are asked while the interstitial is still playing: the InsertVideo trigger
    // counts as enabled, but a rewarded video is not offered.
    EXPECT_TRUE(SDKManager::IsEnabledAd(ADTrigger::InsertVideo));
    EXPECT_FALSE(SDKManager::IsRewardedVideo()) << "the interstitial is on screen";
}

TEST(SDKManagerTextTest, TriggerNamesAndFlattenedParameters) {
    const std::pair<ADTrigger, const char*> names[] = {
        {ADTrigger::InsertVideo, "InsertVideo"}, {ADTrigger::GameResult, "GameResult"},
        {ADTrigger::ReStartGame, "ReStartGame"}, {ADTrigger::Task, "Task"},
        {ADTrigger::SkinGetGold, "SkinGetGold"}, {ADTrigger::OffLine, "OffLine"},
        {static_cast<ADTrigger>(7), "7"},
    };
    for (const auto& [trigger, name] : names)
        EXPECT_EQ(SDKManager::GetTriggerName(trigger), name);

    // Numbering starts at 1, and nothing separates the entries, so "Value = 1" runs straight into
    // "Param-2".
    EXPECT_EQ(SDKManager::FlattenParams({{"a", "1"}, {"b", "2"}}),
              "Param-1: Key = a,Value = 1Param-2: Key = b,Value = 2");
    EXPECT_EQ(SDKManager::FlattenParams({}), "");
}

TEST_F(AdvertSetupTest, TheParameterFormSendsOneFlattenedEvent) {
    SDKManager::LogEvent("shop", std::vector<LogEventParams>{{"a", "1"}, {"b", "2"}});
    // An empty list flattens to an empty text, and an empty value is not sent, so the event
    // appears below as its bare name without "=".
    SDKManager::LogEvent("empty", std::vector<LogEventParams>{});
    EXPECT_EQ(Events(), (EventList{"shop=Param-1: Key = a,Value = 1Param-2: Key = b,Value = 2", "empty"}));
}

} // namespace
} // namespace umbra
