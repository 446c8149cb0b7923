#pragma once
// The character attributes a character row's bonus map can raise.
#include <cstdint>

enum class AttributeAddition : int32_t {
    Hp = 0,
    MoveSpeed = 1,
    AttackDamage = 2,
    AttackInterval = 3,
    AttackDistance = 4
};
