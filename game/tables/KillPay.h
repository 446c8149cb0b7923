#pragma once
// What killing a guard pays in a level, as the two rows say: the guard's reward times the level's
// multiplier. A level's gold counter, its tutorial and the offline earnings' yardstick all count with it.
#include "game/tables/EnemyDataModule.h"
#include "game/tables/LevelDataModule.h"

double KillPay(const EnemyDataItem& guard, const LevelDataItem& level);
