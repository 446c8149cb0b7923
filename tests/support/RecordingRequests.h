#pragma once
// A stand-in for the game's answers to the play code and the profile, for tests that run them without
// the screens: each request is written down in order, with what it carried, and nothing else happens.
#include "engine/core/Engine.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/PlayRequests.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace umbra::test {

class RecordingRequests final : public PlayRequests {
public:
    struct Result {
        int64_t frame; // the engine's frame count when the result was asked for
        int levelId;   // 0 for a level without its row
        double rewardGold;
    };
    struct GoldFlight {
        double gold;
        Vector3 from, to;
    };
    struct Reward {
        ItemType type;
        double value;
    };

    /// Installs a new recorder for this run (the engine's end drops it).
    static RecordingRequests& Install() {
        auto recorder = std::make_shared<RecordingRequests>();
        PlayRequests::Install(recorder);
        return *recorder;
    }

    /// How many times the request of that name came.
    int Count(const std::string& request) const {
        return static_cast<int>(std::count(requests.begin(), requests.end(), request));
    }

    void OpenMainUI() override { requests.push_back("OpenMainUI"); }
    void CloseAll() override { requests.push_back("CloseAll"); }
    void OpenResult(LevelItem& level) override {
        requests.push_back("OpenResult");
        const int levelId = level.DataTemp() ? level.DataTemp()->DataTemp().ID : 0;
        results.push_back({Engine::Current().FrameCount(), levelId, level.RewardGold()});
    }
    void OpenReStart() override { requests.push_back("OpenReStart"); }
    void ShowGoldAnimation(double gold, const Vector3& fromWorld, const Vector3& toWorld) override {
        requests.push_back("ShowGoldAnimation");
        goldFlown.push_back({gold, fromWorld, toWorld});
    }
    void ShowHitEffect() override { requests.push_back("ShowHitEffect"); }
    void ShowRewardBox(ItemType type, double value) override {
        requests.push_back("ShowRewardBox");
        rewards.push_back({type, value});
    }
    void RetintActor() override { requests.push_back("RetintActor"); }
    void ShowRevivedActor() override { requests.push_back("ShowRevivedActor"); }

    std::vector<std::string> requests;
    std::vector<Result> results;
    std::vector<GoldFlight> goldFlown;
    std::vector<Reward> rewards;
};

} // namespace umbra::test
