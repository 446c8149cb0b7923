#pragma once
// The rows of levels the table does not hold (past its last row, or a gap in it), made from the table's
// own trend: the guard mix and gold per multiple of its last ordinary and last reward rows, every fifth
// level a reward level, and the multiple growing every fifteen levels as the table's does (ordinary
// levels 1 + (n - 1) / 15, reward levels 3 * (1 + n / 15)).
#include "game/tables/LevelDataModule.h"

#include <memory>

/// The row of level `number` (at least 1) made from the module's trend; its Prefab names no template.
std::shared_ptr<LevelDataItem> MadeLevelRow(const LevelDataModule& levels, int32_t number);
