#pragma once
// What a mission counts, and where a mission stands.
#include <cstdint>

enum class TaskType : int32_t { Kills = 0, LevelNum = 1, PerfectLevel = 2, VideoNum = 3, SkinNum = 4 };

enum class TaskState : int32_t { NotFinished = 0, Complete = 1, Received = 2 };
