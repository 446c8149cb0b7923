#pragma once
// What the built-in player does in the lobby before it starts the next level, as a player with gold and
// finished missions would: collect every finished mission on the mission screen, and buy a random skin on
// the skin screen when the gold covers its price. Each screen is visited once per lobby visit, so a
// press that changes nothing cannot keep the player in the lobby.
#include "game/autoplay/OpenViews.h"

#include <optional>

namespace umbra::game {

class LobbyErrands {
public:
    /// The lobby was entered anew (after a level): both screens may be visited again.
    void NewVisit() { missionsDone_ = skinsDone_ = false; }
    /// The next button to press; nothing once the errands are done and the level may start.
    std::optional<Clickable> Next();

private:
    std::optional<Clickable> OnMissionScreen();
    std::optional<Clickable> OnSkinScreen();

    bool missionsDone_ = false;
    bool skinsDone_ = false;
};

/// Whether the gold covers the price of a random locked character.
bool CanAffordASkin();

} // namespace umbra::game
