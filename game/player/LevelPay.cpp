/*
 * Walks down from the given level number to the first level not marked as a reward level, and adds
 * up what its guards pay.
 */
#include "game/player/LevelPay.h"

#include "engine/core/Log.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LevelDataModule.h"

#include <string>

namespace LevelPay {
namespace {

// Two guards worth 10 and one worth 30 at a multiplier of 2 pay (20 + 30) * 2 = 100. The level's
// type keys are one above the EnemyType values, hence the minus one; a type without a guard row
// adds nothing.
double PayOf(const LevelDataItem& level, const EnemyDataModule& guards) {
    double perLevel = 0;
    for (const auto& [type, count] : level.DicEnemy())
        if (auto guard = guards.GetData(static_cast<EnemyType>(type - 1)))
            perLevel += guard->RewardGold() * static_cast<double>(count);
    return perLevel * static_cast<double>(level.DataTemp().RewardMultiple);
}

} // namespace

double OrdinaryAtOrBelow(int32_t levelNumber) {
    auto levels = DataModuleManger::GetDataModule<LevelDataModule>();
    auto guards = DataModuleManger::GetDataModule<EnemyDataModule>();
    // Ids without a row are skipped, so a number past the table's end walks down into it.
    if (levels && guards)
        for (int32_t id = levelNumber; id >= 1; --id)
            if (auto level = levels->GetData(id); level && level->DataTemp().IsRewardLevel == 0)
                return PayOf(*level, *guards);
    umbra::log::Error("LevelPay: no ordinary level at or below level " + std::to_string(levelNumber) +
                      " in the tables; it pays nothing");
    return 0;
}

} // namespace LevelPay
