#pragma once
// A guard's alertness. The names are also how level files write a state.
#include <cstdint>

enum class EnemyState : int32_t { Normal = 0, Vigilance = 1, Search = 2 };

inline constexpr struct {
    const char* name;
    EnemyState value;
} EnemyStateNames[] = {
    {"Normal", EnemyState::Normal}, {"Vigilance", EnemyState::Vigilance}, {"Search", EnemyState::Search}};
