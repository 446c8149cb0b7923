/*
 * Folds the profile and the level in play into one 64-bit number. GameStateHash passes a single
 * Fnv1a64 through the helpers in turn, and each byte is mixed into the result of those before it,
 * so moving a call or reordering the item types changes the hash of an unchanged state. Lists of
 * varying length are preceded by their count, which keeps their entries distinct from the fields
 * that follow.
 */
#include "game/gameplay/GameStateHash.h"

#include "engine/core/Engine.h"
#include "game/gameplay/EnemyBase.h"
#include "game/gameplay/LevelItem.h"
#include "game/gameplay/MapControl.h"
#include "game/gameplay/PlayerControl.h"
#include "game/player/PlayerInfo.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace umbra::game {
namespace {

// Every number goes in little-endian whatever the machine, and doubles by their exact bits, so the same
// state gives the same hash on every platform.
class Fnv1a64 {
public:
    // XOR comes before the multiplication, which is what makes this FNV-1a; the unsigned product
    // wraps modulo 2^64.
    void Byte(uint8_t byte) { hash_ = (hash_ ^ byte) * 0x100000001b3ull; }
    // Lowest byte first: 0x0102 over 4 bytes goes in as 02, 01, 00, 00.
    void Unsigned(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            Byte(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Int32(int32_t value) { Unsigned(static_cast<uint32_t>(value), 4); }
    void Count(size_t count) { Unsigned(count, 4); }
    void Bool(bool value) { Byte(value ? 1 : 0); }
    void Double(double value) { Unsigned(std::bit_cast<uint64_t>(value), 8); }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

void HashItems(Fnv1a64& hash) {
    for (ItemType type :
         {ItemType::Gold, ItemType::Diamond, ItemType::Exp, ItemType::GameTotal, ItemType::Skin})
        hash.Double(PlayerInfo::GetItemType(type, 0));
}

void HashMissions(Fnv1a64& hash, const PlayerInfo& player) {
    const TaskIdMap& held = player.DicTaskID();
    std::shared_ptr<::TaskDataModule> table = PlayerInfo::TaskDataModule();
    hash.Count(held.size());
    for (const auto& [id, progress] : held) {
        std::shared_ptr<TaskDataItem> mission = table ? table->GetData(id) : nullptr;
        hash.Int32(id);
        hash.Int32(progress);
        // An id without a table row still contributes three values, with -1 as its state.
        hash.Int32(mission ? static_cast<int32_t>(mission->TaskState()) : -1);
    }
}

void HashCharacters(Fnv1a64& hash) {
    std::shared_ptr<::ActorDataModule> table = PlayerInfo::ActorDataModule();
    // A missing table hashes the same as an empty one.
    if (!table) return hash.Count(0);
    hash.Count(table->ListData().size());
    for (const std::shared_ptr<ActorDataItem>& character : table->ListData()) {
        hash.Int32(character->DataTemp().ID);
        hash.Bool(character->IsLock());
        hash.Bool(character->IsEquip());
    }
}

void HashPosition(Fnv1a64& hash, const umbra::Vector3& position) {
    for (int axis = 0; axis < 3; ++axis)
        hash.Double(position[axis]);
}

// Found, never created: a run that ended before the main scene came in has no assassin and no level.
void HashPlay(Fnv1a64& hash) {
    umbra::Engine& engine = umbra::Engine::Current();
    const auto* assassin = engine.FindObjectOfType<PlayerControl>();
    // The flag separates a missing assassin from one standing at the origin, as a position follows
    // only when it is true.
    hash.Bool(assassin != nullptr);
    if (assassin) HashPosition(hash, assassin->GetTransform()->Position());
    const auto* map = engine.FindObjectOfType<MapControl>();
    const LevelItem* level = map ? map->CurrLevelItem() : nullptr;
    // Null entries are dropped before counting, so the count matches the guards that are hashed,
    // in list order.
    std::vector<const EnemyBase*> guards;
    if (level)
        for (const umbra::Ref<EnemyBase>& guard : level->listEnemy)
            if (guard) guards.push_back(guard.Get());
    hash.Count(guards.size());
    for (const EnemyBase* guard : guards) {
        HashPosition(hash, guard->GetTransform()->Position());
        hash.Int32(guard->Hp());
    }
}

} // namespace

uint64_t GameStateHash() {
    const PlayerInfo& player = PlayerInfo::getInstance();
    Fnv1a64 hash;
    hash.Int32(player.CurrLevel());
    HashItems(hash);
    HashMissions(hash, player);
    HashCharacters(hash);
    hash.Int32(player.HP());
    hash.Bool(player.IsDie());
    // Without an engine nothing more goes in, not even the false flag and zero count that HashPlay
    // gives for an empty scene.
    if (umbra::Engine::Exists()) HashPlay(hash);
    return hash.Value();
}

std::string StateLine(uint64_t hash) {
    // The text takes 23 bytes: 6 for the prefix, 16 digits and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "state %016" PRIx64, hash);
    return text;
}

} // namespace umbra::game
