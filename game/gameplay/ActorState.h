#pragma once
// Whether the assassin follows a route or stands.
#include <cstdint>

enum class ActorState : int32_t { Move = 0, Idle = 1 };
