/*
 * Multiplies the two numbers as doubles; an unreadable Reward pays 0.
 */
#include "game/tables/KillPay.h"

double KillPay(const EnemyDataItem& guard, const LevelDataItem& level) {
    return guard.RewardGold() * static_cast<double>(level.DataTemp().RewardMultiple);
}
