#pragma once
// Guard types; the guard table counts them from 1, the game from 0.
#include <cstdint>

enum class EnemyType : int32_t { Normal = 0, Shield = 1, Gold = 2 };
