#include "game/player/PlayerInfo.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameToolNumber.h"
#include "game/frame/PlayerPrefsKey.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/player/ProfileRequests.h"
#include "game/tables/DataModuleManger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Enumeration names double as store keys; a value outside the enumeration keeps its number so that it
// never shares a key with a real kind.
std::string ItemKey(ItemType type) {
    switch (type) {
    case ItemType::Gold:
        // These strings are the keys of saved amounts; changing one would leave amounts saved
        // under the old key unread.
        return "Item_Gold";
    case ItemType::Diamond:
        return "Item_Diamond";
    case ItemType::Exp:
        return "Item_Exp";
    case ItemType::GameTotal:
        return "Item_GameTotal";
    case ItemType::Skin:
        return "Item_Skin";
    }
    return "Item_" + std::to_string(static_cast<int32_t>(type));
}

// The weak pointer does not keep the module alive. Once it has expired, or if none was found
// before, the next call asks DataModuleManger again.
template <class Module> std::shared_ptr<Module> CachedModule(std::weak_ptr<Module>& cache) {
    auto module = cache.lock();
    if (!module) {
        module = DataModuleManger::GetDataModule<Module>();
        cache = module;
    }
    return module;
}

// Levels count from 1; a stored number below that is no level the game ever wrote.
int32_t StoredLevel() {
    // A profile without a stored level starts at 1, with no warning.
    const int32_t stored = PlayerPrefsTools::GetData(PlayerPrefsKey::CurrLevel, 1);
    if (stored >= 1) return stored;
    umbra::log::Warning("PlayerInfo: the stored level number " + std::to_string(stored) +
                        " is below 1; playing level 1");
    return 1;
}

} // namespace

std::shared_ptr<ActorDataModule> PlayerInfo::ActorDataModule() {
    return CachedModule(actorDataModule);
}

std::shared_ptr<TaskDataModule> PlayerInfo::TaskDataModule() {
    return CachedModule(taskDataModule);
}

void PlayerInfo::Init() {
    currLevel = StoredLevel();
    const auto actors = ActorDataModule();
    if (!actors) {
        umbra::log::Error("PlayerInfo: the character module is not registered; the profile has no character");
    } else if (auto equipped = actors->CurrActor()) {
        CurrActor(std::move(equipped));
    } else if (!actors->ListData().empty()) {
        // Every later step (the character model, the attributes) needs a character; a store that equips
        // none gets the first one rather than a character-less game.
        const auto& first = actors->ListData().front();
        umbra::log::Warning("PlayerInfo: no character is equipped; equipping character " +
                            std::to_string(first->DataTemp().ID));
        // Unlocked before it is equipped, in keeping with OnSkinEquip, which refuses a locked
        // character.
        first->IsLock(false);
        actors->SetEquip(first->DataTemp().ID);
        CurrActor(first);
    } else {
        umbra::log::Error("PlayerInfo: the character table is empty; the profile has no character");
    }
    // Runs even when no character was found.
    InitTaskData();
}

void PlayerInfo::CurrActor(std::shared_ptr<ActorDataItem> actor) {
    if (!actor) {
        umbra::log::Error("PlayerInfo: refused to equip no character");
        return;
    }
    // The attributes derive from the character, so they are recomputed with every switch. The
    // current hit points stay as they are until StartGame or Restart refills them.
    currActor = std::move(actor);
    OnChangeAttributeAddition();
}

namespace {

// A base value plus its truncated bonus, saturated: a damaged table may hold any number, and a wrapped
// sum would turn a strong character into a dead one.
int32_t WithBonus(int32_t base, float fraction) {
    const int32_t bonus = GameTool::TruncateToInt(fraction * static_cast<float>(base));
    return GameTool::TruncateToInt(static_cast<double>(base) + static_cast<double>(bonus));
}

} // namespace

// Integer attributes add a truncated bonus; so does the speed, whose bonus is cut to a whole number
// although the speed itself is fractional. Reach and interval take the exact product.
void PlayerInfo::OnChangeAttributeAddition() {
    if (!currActor) return;
    const auto& row = currActor->DataTemp();
    const auto& bonus = currActor->DicAttributeAddition();
    const auto fraction = [&](AttributeAddition attribute) -> std::optional<float> {
        const float* found = bonus.Find(attribute);
        return found ? std::optional(*found) : std::nullopt;
    };

    maxHp = row.Hp;
    if (auto b = fraction(AttributeAddition::Hp)) maxHp = WithBonus(row.Hp, *b);
    attackDistance = row.AttackDistance;
    if (auto b = fraction(AttributeAddition::AttackDistance)) attackDistance += row.AttackDistance * *b;
    attackInterval = row.AttackInterval;
    if (auto b = fraction(AttributeAddition::AttackInterval)) attackInterval += row.AttackInterval * *b;
    attackDamage = row.AttackDamage;
    if (auto b = fraction(AttributeAddition::AttackDamage)) attackDamage = WithBonus(row.AttackDamage, *b);
    moveSpeed = row.MoveSpeed;
    if (auto b = fraction(AttributeAddition::MoveSpeed))
        moveSpeed += static_cast<float>(GameTool::TruncateToInt(row.MoveSpeed * *b));
}

void PlayerInfo::StartGame() {
    // Cleared before SetHp, which does nothing while the player is dead.
    isDie = false;
    isCurrLevelHit = false;
    SetHp(maxHp);
}

void PlayerInfo::Restart() {
    isDie = false;
    SetHp(maxHp);
    ProfileRequests::Get().ShowRevivedActor();
}

void PlayerInfo::SetHp(int value) {
    if (isDie) return;
    hp = value;
    ProfileRequests::Get().RetintActor();
    if (hp <= 0) {
        isDie = true;
        EventManager::Call(EventNames::OnPlayerDie);
    }
}

void PlayerInfo::IsCurrLevelHit(bool) {
    // The argument is not read; any call marks the level as hit, and StartGame clears the mark.
    isCurrLevelHit = true;
}

double PlayerInfo::GetItemType(ItemType type, double defValue) {
    return PlayerPrefsTools::GetData(ItemKey(type), defValue);
}

void PlayerInfo::SetItemType(ItemType type, double value) {
    PlayerPrefsTools::SetData(ItemKey(type), value);
}

void PlayerInfo::Cost(ItemType type, double value, bool isReset) {
    // The value is signed: with 100 stored, -30 leaves 70, while a reset to 30 leaves 30.
    SetItemType(type, isReset ? value : GetItemType(type, 0) + value);
    // Sent after the store is written and carries only the kind, so listeners that read the amount
    // get the new one.
    EventManager::Call(EventNames::ITEM_NUM_CHANGE, EventData(type));
}

void PlayerInfo::SendReward(ItemType type, double value, bool isShowBox) {
    Cost(type, value, false);
    if (!isShowBox) return;
    if (type == ItemType::Skin) {
        if (auto actor = RewardSkin(value))
            actor->IsLock(false);
        else
            umbra::log::Error("PlayerInfo: a skin reward names character " +
                              std::to_string(GameTool::TruncateToInt(value)) +
                              ", which the character table does not have");
    }
    ProfileRequests::Get().ShowRewardBox(type, value);
}

// For a skin the reward's value is a character id carried in a double, cut to a whole number for
// the lookup. Gives nullptr when the module or the row is missing.
std::shared_ptr<ActorDataItem> PlayerInfo::RewardSkin(double value) {
    const auto actors = ActorDataModule();
    return actors ? actors->GetData(GameTool::TruncateToInt(value)) : nullptr;
}

std::shared_ptr<umbra::Sprite> PlayerInfo::GetItemIcon(ItemType type, const std::string& name) {
    std::string picture;
    switch (type) {
    case ItemType::Gold:
        picture = GameConfig::GoldImage;
        break;
    case ItemType::Diamond:
        picture = GameConfig::DiamondImage;
        break;
    case ItemType::Skin:
        picture = name;
        break;
    default:
        // Kinds without a picture of their own leave the name empty and end in nullptr below.
        break;
    }
    // An empty name would name the picture folder itself.
    if (picture.empty()) return nullptr;
    return umbra::TextureCache::Current().LoadSprite(std::string(GameConfig::UIImagePath) + picture);
}

// The level number stops at the largest one it can hold: the win still counts for the missions.
void PlayerInfo::LevelComplete() {
    if (currLevel < std::numeric_limits<int32_t>::max())
        ++currLevel;
    else
        umbra::log::Warning("PlayerInfo: the level number is at its largest value and stays there");
    PlayerPrefsTools::SetData(PlayerPrefsKey::CurrLevel, currLevel);
    SetTaskProgress(TaskType::LevelNum, 1);
    // Counts on top of the ordinary mission progress, when no hit was marked since StartGame.
    if (!isCurrLevelHit) SetTaskProgress(TaskType::PerfectLevel, 1);
}

void PlayerInfo::OnSkinEquip(int id) {
    const auto actors = ActorDataModule();
    const auto actor = actors ? actors->GetData(id) : nullptr;
    // An unknown, locked or already equipped character is ignored without a log entry.
    if (!actor || actor->IsLock() || actor->IsEquip()) return;
    CurrActor(actor);
    // Init reads the equipped character back from the module, so the module has to be told as well
    // as this profile.
    actors->SetEquip(id);
}

void PlayerInfo::OnSkinUnLock(int id) {
    const auto actors = ActorDataModule();
    const auto actor = actors ? actors->GetData(id) : nullptr;
    // Unlocking does not equip the character; that takes a separate OnSkinEquip.
    if (actor && actor->IsLock()) actor->IsLock(false);
}
