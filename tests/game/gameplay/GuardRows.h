#pragma once
// Guard rows for tables built in a test.
#include "game/tables/format/Enemy_Item.h"

#include <cstdint>

namespace umbra::test {

/// A row with the shipped normal guard's strike, hit points, speeds and animations; its sight, its
/// pre-distance and its reward are for the test to set.
inline LocalModels::Bean::Enemy_Item NormalGuardRow(int32_t id, int32_t type) {
    LocalModels::Bean::Enemy_Item row;
    row.ID = id;
    row.Type = type;
    row.AttackAngle = 90;
    row.AttackDistance = 1.6f;
    row.VisualAngle = 70;
    row.Hp = 50;
    row.MoveSpeed = 2;
    row.SearchSpeed = 4;
    row.VigilanceMoveSpeed = 3;
    row.AttackDamage = 25;
    row.AttackCD = 1.2f;
    row.IdleAni = "Idle";
    row.MoveAni = "Walk";
    row.AttackAni = "Attack";
    return row;
}

} // namespace umbra::test
