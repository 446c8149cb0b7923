// The simulated advert holds the game in the background as a phone does under the SDK's own screen: a
// revive video as long as the restart screen's countdown must pay before the countdown runs out.
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/root/GameApp.h"
#include "game/services/SDKManager.h"
#include "tests/game/services/ServicesFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra {
namespace {

using Journal = std::vector<std::string>;

// The restart screen's countdown in small: five seconds of game time, hearing the application moments.
class Countdown final : public Behaviour {
public:
    void Start() override { StartRoutine(Run()); }
    void OnApplicationPause(bool pausing) override { journal->push_back(pausing ? "paused" : "resumed"); }
    void OnApplicationFocus(bool gaining) override {
        journal->push_back(gaining ? "focus gained" : "focus lost");
    }

    Journal* journal = nullptr;
    bool expired = false;

private:
    Routine Run() {
        // The wait counts in game time, so an advert that stops the game clock also stops this
        // countdown. On a clock that kept running, a five-second video would use it up.
        co_yield Wait::Seconds(5);
        expired = true;
    }
};

class SdkJournal final : public RewardedVideoListener {
public:
    explicit SdkJournal(Journal& journal) : journal_(journal) {}
    void OnRewardedVideoAdOpened() override { journal_.push_back("opened"); }
    void OnRewardedVideoAdClosed() override { journal_.push_back("closed"); }
    void OnRewardedVideoAdStarted() override { journal_.push_back("started"); }
    void OnRewardedVideoAdEnded() override { journal_.push_back("ended"); }
    void OnRewardedVideoAdRewarded(const std::string& placement) override {
        journal_.push_back("rewarded " + placement);
    }

private:
    Journal& journal_;
};

// What the game's time shows at one moment.
struct GameClockReading {
    double now;
    double gameTime;
    float tweenedX;
    // The default comparison is exact, with no tolerance, so even one frame's worth of movement in
    // any of the three values makes two readings differ.
    bool operator==(const GameClockReading&) const = default;
};

class AdvertBackgroundTest : public test::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Set after the fixture's SetUp, which writes 1.0 to the same setting. At five seconds the
        // video is as long as the countdown.
        Settings::Set("advert.videoSeconds", 5.0);
        PrepareStartScenes();
        ASSERT_TRUE(engine->LoadScene(0));
        Frames(60);
        // No test code calls Init here: the start scenes bring up GameApp, and the SDK must be
        // running as a result of that.
        ASSERT_TRUE(sdk->Initialised());
        ASSERT_GT(GameApp::GameTime, 0) << "the game clock runs before any advert";
        sdk->AddRewardedVideoListener(&sdkJournal);
    }
    void TearDown() override {
        // The listener goes first, while the simulator that the raw sdk pointer refers to is still
        // installed.
        sdk->RemoveRewardedVideoListener(&sdkJournal);
        ServicesFixture::TearDown();
    }
    GameClockReading Read() const {
        return {Time::Now(), GameApp::GameTime, mover->GetTransform()->Position().x};
    }

    Journal journal;
    SdkJournal sdkJournal{journal};
    GameObject* mover = nullptr;
};

TEST_F(AdvertBackgroundTest, TheGameTimeStandsStillWhileAnAdvertIsUpAndRunsAgainWhenItCloses) {
    struct Case {
        const char* name;
        std::function<void(bool& rewardedInTime, const Countdown& countdown)> show;
        int framesOnScreen;
        bool pays;
        Journal heard;
    };
    // The journal fixes the order of both kinds of moment: focus is lost before the pause, and the
    // resume comes before focus returns. A reward arrives while the game is still paused, but the
    // closed callback comes only after focus is back. The interstitial leaves just the four
    // application moments, since the journal listens for rewarded videos alone.
    const Case cases[] = {
        {"a revive video watched to its end",
         [](bool& rewardedInTime, const Countdown& countdown) {
             // The reward callback notes whether the countdown was still running at the moment of
             // payment. It holds references to locals of the loop body, so it must not run after
             // its case has ended.
             SDKManager::ShowVideo(ADTrigger::ReStartGame,
                                   [&rewardedInTime, &countdown] { rewardedInTime = !countdown.expired; });
         },
         5 * 50 + 10,
         true,
         {"focus lost", "paused", "opened", "started", "ended", "rewarded ReStartGame", "resumed",
          "focus gained", "closed"}},
        {"a revive video closed after a second",
         [](bool&, const Countdown&) { SDKManager::ShowVideo(ADTrigger::ReStartGame, nullptr); },
         50,
         false,
         {"focus lost", "paused", "opened", "started", "resumed", "focus gained", "closed"}},
        {"an interstitial",
         [](bool&, const Countdown&) { SDKManager::LoadInsertVideo(), SDKManager::ShowInsertVideo(); },
         4 * 50,
         false,
         {"focus lost", "paused", "resumed", "focus gained"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        mover = GameObject::Create("Mover");
        auto* countdown = mover->AddComponent<Countdown>();
        countdown->journal = &journal;
        // The move has to be still under way after the advert closes, or the later check that x
        // has grown would fail.
        Tweens::Move(mover->GetTransform(), {100, 0, 0}, 100);
        Frames(50); // one second of the countdown's five

        bool rewardedInTime = false;
        c.show(rewardedInTime, *countdown);
        Frames(1); // the advert appears
        // The reading is taken after the frame in which the advert appears, so whatever that frame
        // still moved belongs to the baseline and not to the time under the advert.
        const GameClockReading atOpening = Read();
        Frames(c.framesOnScreen);
        EXPECT_EQ(Read(), atOpening) << "nothing of the game's time moves under the advert";
        EXPECT_FALSE(countdown->expired);
        EXPECT_EQ(rewardedInTime, c.pays) << "a watched revive arrives before the countdown ends";
        sdk->Close();
        EXPECT_EQ(journal, c.heard);

        // At 50 frames a second the countdown needs about 250 frames. It has had 50 before the
        // advert and at most one as it opened, so these 190 bring it to about 241, just short. The
        // 20 that follow take it to about 261, past the end. Had the time under the advert
        // counted, it would have expired already.
        Frames(3 * 50 + 40);
        EXPECT_GT(Read().tweenedX, atOpening.tweenedX);
        EXPECT_GT(Read().gameTime, atOpening.gameTime);
        EXPECT_FALSE(countdown->expired) << "the countdown goes on where it stood";
        Frames(20);
        EXPECT_TRUE(countdown->expired);
        // The extra frame lets the destruction take effect. A countdown left alive would write its
        // own pause and focus entries into the journal of the next case.
        engine->Destroy(mover);
        Frames(1);
    }
}

} // namespace
} // namespace umbra
