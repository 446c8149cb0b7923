#pragma once
// Reads what the built-in player decides on from the running game, the way a person reads the screen:
// the state of play, the level's counters, where the assassin and the guards stand and look. It only
// finds objects that exist and never creates one, so reading changes nothing in the game.
#include "game/autoplay/AttemptTracker.h"
#include "game/autoplay/Tactics.h"

#include <vector>

class EnemyBase;
class GameManager;
class LevelItem;
class PlayerControl;

namespace umbra::game {

/// The play objects of the main scene; any of them may be missing (the scene is still loading).
struct PlayObjects {
    GameManager* manager = nullptr;
    LevelItem* level = nullptr;
    PlayerControl* assassin = nullptr;

    static PlayObjects Find();
};

/// The id of the level's row; 0 without one.
int32_t LevelId(const LevelItem* level);
/// Whether the level is the scripted tutorial.
bool IsTutorial(const LevelItem* level);
/// The frame as the attempt tracker takes it.
GameMoment ReadMoment(const PlayObjects& objects);
/// The live guards of the level, in the level's order, and the field of play made from them; each
/// replaces what `into` held, keeping its memory.
void LiveGuards(const LevelItem& level, std::vector<EnemyBase*>& into);
void ReadField(const PlayerControl& assassin, const std::vector<EnemyBase*>& guards, Field& into);

} // namespace umbra::game
