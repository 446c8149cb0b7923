/*
 * Turns the live scene into plain values for the built-in player. PlayObjects::Find gathers the
 * pointers, ReadMoment makes from them the frame record that the attempt tracker compares with
 * earlier ones, and LiveGuards followed by ReadField makes the field the tactics plan on. The
 * guard list and the field keep the same order, so an index into one picks the same guard in the
 * other.
 */
#include "game/autoplay/FieldReader.h"

#include "engine/core/Engine.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"

namespace umbra::game {
namespace {

// The tutorial's two guard figures stand for its guards; each is hidden as the walk "kills" it.
int32_t HiddenGuideFigures(const LevelItem& level) {
    int32_t hidden = 0;
    for (const Ref<Transform>& figure : level.GuideEnemyArray)
        if (figure && !figure->GetGameObject()->ActiveSelf()) ++hidden;
    return hidden;
}

// EnemyData is used here without a null check, so the guard must have passed through LiveGuards,
// which drops those that have none.
GuardInfo ReadGuard(const EnemyBase& guard) {
    GuardInfo info;
    info.sight = guard.Sight();
    info.shield = guard.EnemyData()->EnemyType() == EnemyType::Shield;
    info.gold = guard.EnemyData()->EnemyType() == EnemyType::Gold;
    info.chasing = guard.EnemyState() == EnemyState::Search;
    return info;
}

} // namespace

PlayObjects PlayObjects::Find() {
    Engine& engine = Engine::Current();
    PlayObjects objects;
    objects.manager = engine.FindObjectOfType<GameManager>();
    auto* map = engine.FindObjectOfType<MapControl>();
    // Without a map the level stays null, and ReadMoment then leaves the level id and the counts
    // at 0.
    objects.level = map ? map->CurrLevelItem() : nullptr;
    objects.assassin = engine.FindObjectOfType<PlayerControl>();
    return objects;
}

int32_t LevelId(const LevelItem* level) {
    return level && level->DataTemp() ? level->DataTemp()->DataTemp().ID : 0;
}

bool IsTutorial(const LevelItem* level) {
    return LevelId(level) == 1;
}

GameMoment ReadMoment(const PlayObjects& objects) {
    GameMoment moment;
    moment.now = Engine::Current().Now();
    if (objects.manager) {
        moment.playing = objects.manager->GameState() == GameState::Gameing;
        moment.ended = objects.manager->GameState() == GameState::End;
    }
    if (const LevelItem* level = objects.level) {
        moment.levelId = LevelId(level);
        moment.complete = level->IsComplete();
        bool tutorial = IsTutorial(level);
        // The tutorial is counted by its figures: with two of them and one hidden, this gives 1
        // killed of 2. Other levels bring their own counters.
        moment.killed = tutorial ? HiddenGuideFigures(*level) : level->TriggerCount();
        moment.total = tutorial ? static_cast<int32_t>(level->GuideEnemyArray.size()) : level->EnemyTotal();
    }
    const PlayerInfo& player = PlayerInfo::getInstance();
    moment.hp = player.HP();
    moment.gold = PlayerInfo::GetItemType(ItemType::Gold, 0);
    return moment;
}

void LiveGuards(const LevelItem& level, std::vector<EnemyBase*>& into) {
    into.clear();
    for (const Ref<EnemyBase>& guard : level.listEnemy)
        if (guard && !guard->IsDie() && guard->EnemyData()) into.push_back(guard.Get());
}

void ReadField(const PlayerControl& assassin, const std::vector<EnemyBase*>& guards, Field& into) {
    into.assassin = assassin.GetPosition();
    into.strikeReach = PlayerInfo::getInstance().AttackDistance();
    into.guards.clear();
    // One entry is added for each guard, none skipped, because the caller uses a position in this
    // list to find the guard to tap.
    for (const EnemyBase* guard : guards)
        into.guards.push_back(ReadGuard(*guard));
}

} // namespace umbra::game
