#pragma once
// What the profile asks of the layers above it. The profile sits below the play code and the interface,
// so it names neither: it asks through this interface, and the game answers with the one implementation
// that start-up installs for both the profile and the play code (PlayRequests::Install). Until one is
// installed (the profile alone in a test or a tool) each request is skipped, and logged once a run so
// that a missing answer is seen.
#include "game/tables/ItemType.h"

#include <memory>
#include <string_view>

class ProfileRequests {
public:
    virtual ~ProfileRequests() = default;

    /// Announces a reward granted with a box (PlayerInfo::SendReward).
    virtual void ShowRewardBox(ItemType type, double value) = 0;
    /// Re-tints the assassin by the hit points left, after every change of them.
    virtual void RetintActor() = 0;
    /// Shows the revived assassin again.
    virtual void ShowRevivedActor() = 0;

    /// The installed answers; without them, answers that skip each request and log it once a run.
    static ProfileRequests& Get();

protected:
    /// Only together with the play code's (PlayRequests::Install), so no request goes unanswered in a
    /// game that answers some. The engine's start and end uninstall it.
    static void Install(std::shared_ptr<ProfileRequests> answers);
    /// Logs, once a run for each request, that nothing answers it.
    static void LogUnanswered(std::string_view request);
};
