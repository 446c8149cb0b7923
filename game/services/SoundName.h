#pragma once
// The game's sounds. Each name is also the file name of its clip in the sound folder.
#include <cstdint>

enum class SoundName : int32_t {
    BGM = 0,
    Click = 1,
    Die = 2,
    EnemyAttack = 3,
    Exclamatory = 4,
    KillEnemy = 5
};

/// The name of a sound as written ("KillEnemy"); empty for a value outside the enumeration.
const char* ToString(SoundName soundName);
