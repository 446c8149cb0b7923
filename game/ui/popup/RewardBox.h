#pragma once
// The confirm box that announces a reward the profile granted. It lives with the popups because the
// profile, below the interface, only asks for it (ProfileRequests::ShowRewardBox).
#include "game/tables/ItemType.h"
#include "game/ui/popup/PopupBoxData.h"

#include <optional>

namespace RewardBox {

/// The box of a shown reward of this kind; nothing for kinds announced without one and for a Skin id that
/// names no character.
std::optional<PopupBoxData> Data(ItemType type, double value);
/// Shows the box of a reward, when its kind has one.
void Show(ItemType type, double value);

} // namespace RewardBox
