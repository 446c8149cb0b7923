// What the play code and the profile ask of the layers above them reaches the one installed answer, and
// a request that nothing answers is skipped and logged once a run instead of vanishing.
#include "game/gameplay/PlayRequests.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "game/gameplay/LevelItem.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace umbra::test {
namespace {

struct Request {
    const char* recorded;   // the recording stand-in's name for it
    const char* unanswered; // what the log says nothing answers
    std::function<void(LevelItem&)> ask;
};

// Every request, as its callers make it: the play code through PlayRequests, the profile through its base.
const Request kRequests[] = {
    {"OpenMainUI", "open the main screen", [](LevelItem&) { PlayRequests::Get().OpenMainUI(); }},
    {"CloseAll", "close the views", [](LevelItem&) { PlayRequests::Get().CloseAll(); }},
    {"OpenResult", "open the result screen", [](LevelItem& level) { PlayRequests::Get().OpenResult(level); }},
    {"OpenReStart", "open the restart screen", [](LevelItem&) { PlayRequests::Get().OpenReStart(); }},
    {"ShowGoldAnimation", "fly gold",
     [](LevelItem&) {
         PlayRequests::Get().ShowGoldAnimation(5, {1, 0, 2}, {3, 0, 4});
     }},
    {"ShowHitEffect", "flash the hit", [](LevelItem&) { PlayRequests::Get().ShowHitEffect(); }},
    {"ShowRewardBox", "show the reward box",
     [](LevelItem&) { ProfileRequests::Get().ShowRewardBox(ItemType::Gold, 7); }},
    {"RetintActor", "re-tint the assassin", [](LevelItem&) { ProfileRequests::Get().RetintActor(); }},
    {"ShowRevivedActor", "show the revived assassin",
     [](LevelItem&) { ProfileRequests::Get().ShowRevivedActor(); }},
};

class PlayRequestsTest : public GameFixture {
protected:
    LevelItem& Level() {
        if (!level) level = GameObject::Create("Level")->AddComponent<LevelItem>();
        return *level;
    }
    LevelItem* level = nullptr;
};

TEST_F(PlayRequestsTest, OneInstalledAnswerTakesThePlayCodesAndTheProfilesRequestsInOrder) {
    RecordingRequests& answers = RecordingRequests::Install();
    for (const Request& request : kRequests)
        request.ask(Level());
    std::vector<std::string> expected;
    for (const Request& request : kRequests)
        expected.push_back(request.recorded);
    EXPECT_EQ(answers.requests, expected);
    ASSERT_EQ(answers.goldFlown.size(), 1u);
    EXPECT_EQ(answers.goldFlown[0].from, Vector3(1, 0, 2));
    EXPECT_EQ(answers.goldFlown[0].to, Vector3(3, 0, 4));
    ASSERT_EQ(answers.rewards.size(), 1u);
    EXPECT_EQ(answers.rewards[0].value, 7);
    EXPECT_EQ(&ProfileRequests::Get(), &PlayRequests::Get()) << "installed once for both";
}

TEST_F(PlayRequestsTest, ARequestNothingAnswersIsSkippedAndLoggedOnceARun) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        if (run > 0) {
            RecordingRequests::Install(); // dropped with the first run, so the second starts unanswered
            level = nullptr;
            engine.reset();
            Prefs::OpenInMemory();
            StartEngine();
        }
        log::Capture capture;
        for (const Request& request : kRequests) {
            request.ask(Level());
            request.ask(Level());
        }
        for (const Request& request : kRequests)
            EXPECT_EQ(capture.Count(std::string("Nothing answers the request to ") + request.unanswered), 1)
                << request.recorded;
    }
}

} // namespace
} // namespace umbra::test
