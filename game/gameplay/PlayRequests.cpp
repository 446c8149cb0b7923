#include "game/gameplay/PlayRequests.h"

#include "engine/core/ProcessState.h"

namespace {

// Owned with the profile's slot, which holds the same answers; this one only keeps their play side.
PlayRequests*& Installed() {
    static PlayRequests* answers = nullptr;
    return answers;
}

[[maybe_unused]] const bool answersBelongToOneRun = umbra::ProcessState::Register(
    "the play code's answers", umbra::ResetAt::StartAndEnd, [] { Installed() = nullptr; });

} // namespace

// Stands in while nothing is installed.
class UnansweredPlayRequests final : public PlayRequests {
public:
    void OpenMainUI() override { LogUnanswered("open the main screen"); }
    void CloseAll() override { LogUnanswered("close the views"); }
    void OpenResult(LevelItem&) override { LogUnanswered("open the result screen"); }
    void OpenReStart() override { LogUnanswered("open the restart screen"); }
    void ShowGoldAnimation(double, const umbra::Vector3&, const umbra::Vector3&) override {
        LogUnanswered("fly gold");
    }
    void ShowHitEffect() override { LogUnanswered("flash the hit"); }
    // The profile asks through its own slot, which stands in for itself.
    void ShowRewardBox(ItemType type, double value) override {
        ProfileRequests::Get().ShowRewardBox(type, value);
    }
    void RetintActor() override { ProfileRequests::Get().RetintActor(); }
    void ShowRevivedActor() override { ProfileRequests::Get().ShowRevivedActor(); }
};

PlayRequests& PlayRequests::Get() {
    static UnansweredPlayRequests unanswered;
    if (PlayRequests* answers = Installed()) return *answers;
    return unanswered;
}

void PlayRequests::Install(std::shared_ptr<PlayRequests> answers) {
    Installed() = answers.get();
    ProfileRequests::Install(std::move(answers));
}
