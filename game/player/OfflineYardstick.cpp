/*
 * Steps down from the given level number to the first row that is not a reward level, then sums
 * one kill's pay times the count over that row's guard kinds.
 */
#include "game/player/OfflineYardstick.h"

#include "engine/core/Log.h"
#include "game/tables/DataModuleManger.h"
#include "game/tables/EnemyDataModule.h"
#include "game/tables/KillPay.h"
#include "game/tables/LevelDataModule.h"

#include <string>

namespace OfflineYardstick {
namespace {

double PayOf(const LevelDataItem& level, const EnemyDataModule& guards) {
    double pay = 0;
    // Keys sit one above the enumeration, so key 1 looks up EnemyType 0; a kind without a guard
    // row adds nothing.
    for (const auto& [type, count] : level.DicEnemy())
        if (auto guard = guards.GetData(static_cast<EnemyType>(type - 1)))
            pay += KillPay(*guard, level) * static_cast<double>(count);
    return pay;
}

} // namespace

double LevelPay(int32_t levelNumber) {
    auto levels = DataModuleManger::GetDataModule<LevelDataModule>();
    auto guards = DataModuleManger::GetDataModule<EnemyDataModule>();
    // An id without a row is passed over like a reward level; a number below 1 never enters the
    // loop and ends at the error.
    if (levels && guards)
        for (int32_t id = levelNumber; id >= 1; --id)
            if (auto level = levels->GetData(id); level && level->DataTemp().IsRewardLevel == 0)
                return PayOf(*level, *guards);
    umbra::log::Error("OfflineYardstick: no ordinary level at or below level " + std::to_string(levelNumber) +
                      " in the tables; it pays nothing");
    return 0;
}

} // namespace OfflineYardstick
