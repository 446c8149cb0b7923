#pragma once
// What a guard is doing. The names are also how level files write a behaviour.
#include <cstdint>

enum class EnemyBehavior : int32_t { Move = 0, Attack = 1, Idle = 2, Rotaiton = 3 };

inline constexpr struct {
    const char* name;
    EnemyBehavior value;
} EnemyBehaviorNames[] = {{"Move", EnemyBehavior::Move},
                          {"Attack", EnemyBehavior::Attack},
                          {"Idle", EnemyBehavior::Idle},
                          {"Rotaiton", EnemyBehavior::Rotaiton}};
