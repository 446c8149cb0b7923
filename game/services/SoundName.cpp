/*
 * Maps each sound to the text used to load its clip; a number without a case, such as 6, gives an
 * empty string rather than null, so callers can test the first character.
 */
#include "game/services/SoundName.h"

const char* ToString(SoundName soundName) {
    switch (soundName) {
    case SoundName::BGM:
        return "BGM";
    case SoundName::Click:
        return "Click";
    case SoundName::Die:
        return "Die";
    case SoundName::EnemyAttack:
        return "EnemyAttack";
    case SoundName::Exclamatory:
        return "Exclamatory";
    case SoundName::KillEnemy:
        return "KillEnemy";
    }
    return "";
}
