#pragma once
// The phone's back key, and Esc on a desktop: it leaves whatever is on top the way that screen's own
// way out does, so a press never pays or costs more than the button it stands for.
//
//   a confirm box          its button (the box only announces)
//   a choice box           its "no" button
//   skins, missions        their back button
//   result, offline pay    their plain collect button (no video)
//   restart screen         give up
//   settings group open    closes it
//   the lobby (tutorial too) asks with a choice box whether to quit the game
//   a level being played   gives it up, as the restart screen's give-up does: the lobby of the same level
//   loading, a level's end nothing
//
// A video of the advert simulator holds the key back until it is closed (the input's key claim).
#include "engine/core/EngineService.h"

#include <cstdint>

class BackKey : public umbra::EngineService {
public:
    static constexpr umbra::ServiceRanks Ranks{.afterUpdate = umbra::rank::ViewKeys};
    /// Texts of the quit question.
    static constexpr int32_t QuitTitleText = 1080;
    static constexpr int32_t QuitInfoText = 1081;
    static constexpr int32_t QuitYesText = 1082;
    static constexpr int32_t QuitNoText = 1083;

    void OnAfterUpdate(float deltaTime) override;
    /// What one press of the key does now.
    static void Press();
};
