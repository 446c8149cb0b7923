#include "game/player/ProfileRequests.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <set>
#include <string>

namespace {

std::shared_ptr<ProfileRequests>& Installed() {
    static std::shared_ptr<ProfileRequests> answers;
    return answers;
}

std::set<std::string, std::less<>>& LoggedUnanswered() {
    static std::set<std::string, std::less<>> requests;
    return requests;
}

[[maybe_unused]] const bool answersBelongToOneRun = umbra::ProcessState::Register(
    "the profile's and the play code's answers", umbra::ResetAt::StartAndEnd, [] {
        Installed().reset();
        LoggedUnanswered().clear();
    });

} // namespace

// Stands in while nothing is installed.
class UnansweredProfileRequests final : public ProfileRequests {
public:
    void ShowRewardBox(ItemType, double) override { LogUnanswered("show the reward box"); }
    void RetintActor() override { LogUnanswered("re-tint the assassin"); }
    void ShowRevivedActor() override { LogUnanswered("show the revived assassin"); }
};

ProfileRequests& ProfileRequests::Get() {
    static UnansweredProfileRequests unanswered;
    // Looked up on each call, so fetch it anew for each request: a reference kept past an Install
    // or a reset may outlive its object.
    if (ProfileRequests* answers = Installed().get()) return *answers;
    return unanswered;
}

void ProfileRequests::Install(std::shared_ptr<ProfileRequests> answers) {
    Installed() = std::move(answers);
}

void ProfileRequests::LogUnanswered(std::string_view request) {
    // emplace yields false for a text already in the set, so a repeated request returns here.
    if (!LoggedUnanswered().emplace(request).second) return;
    umbra::log::Warning("Nothing answers the request to " + std::string(request) +
                        "; it is skipped (logged once a run)");
}
