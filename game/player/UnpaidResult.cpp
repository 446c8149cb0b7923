/*
 * Stores, reads back and clears the two keys that hold a won level's unpaid gold.
 */
#include "game/player/UnpaidResult.h"

#include "engine/store/Prefs.h"
#include "engine/store/WritesTogether.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/player/PlayerInfo.h"

namespace UnpaidResult {

void Keep(Result result) {
    umbra::WritesTogether together;
    PlayerPrefsTools::SetData(PlayerPrefsKey::UnpaidLevelKey, result.levelId);
    PlayerPrefsTools::SetData(PlayerPrefsKey::UnpaidGoldKey, result.gold);
}

std::optional<Result> Kept() {
    // The level key alone decides whether a result exists, so a kept level id or gold of 0 still
    // counts.
    if (!umbra::Prefs::HasKey(PlayerPrefsKey::UnpaidLevelKey)) return std::nullopt;
    return Result{PlayerPrefsTools::GetData(PlayerPrefsKey::UnpaidLevelKey, 0),
                  PlayerPrefsTools::GetData(PlayerPrefsKey::UnpaidGoldKey, 0.0)};
}

void Pay(double gold) {
    umbra::WritesTogether together;
    // The kept amount is not read here: with 50 kept and a factor of 3, the caller passes 150.
    PlayerInfo::getInstance().SendReward(ItemType::Gold, gold, false);
    umbra::Prefs::DeleteKey(PlayerPrefsKey::UnpaidLevelKey);
    umbra::Prefs::DeleteKey(PlayerPrefsKey::UnpaidGoldKey);
}

} // namespace UnpaidResult
