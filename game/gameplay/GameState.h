#pragma once
// The phase of play the state machine is in.
#include <cstdint>

enum class GameState : int32_t { Ready = 0, Gameing = 1, End = 2 };
