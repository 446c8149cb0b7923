/*
 * Joins a character's table row with two flags kept in the player's preferences and turns the
 * row's bonus text into numbers. The constructor restores the lock flag, settles the starting
 * character, then restores the equip flag and parses the bonuses. The setters change memory and
 * store together.
 */
#include "game/tables/ActorDataItem.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "game/frame/EventManager.h"
#include "game/frame/EventNames.h"
#include "game/frame/PlayerPrefsTools.h"
#include "game/tables/format/PairList.h"

namespace {

std::string LockKey(int32_t id) {
    return "Actor_Lock_" + std::to_string(id);
}
// The spelling is part of the stored key: with another one, flags saved earlier would no longer be
// found.
std::string EquipKey(int32_t id) {
    return "Actor_Eauip_" + std::to_string(id);
}

std::optional<AttributeAddition> ParseAttribute(std::string_view text) {
    const std::optional<int32_t> value = umbra::ParseInt32(text);
    // The range is checked before the cast, so "4" gives AttackDistance while "5" and "-1" give
    // nothing.
    const bool known = value && *value >= static_cast<int32_t>(AttributeAddition::Hp) &&
                       *value <= static_cast<int32_t>(AttributeAddition::AttackDistance);
    return known ? std::optional(static_cast<AttributeAddition>(*value)) : std::nullopt;
}

} // namespace

ActorDataItem::ActorDataItem(std::shared_ptr<const LocalModels::Bean::Actor_Item> row)
    : dataTemp(std::move(row)) {
    const int32_t id = dataTemp->ID;
    isLock = PlayerPrefsTools::GetData(LockKey(id), true);
    // An absent key reads as locked, so this runs for character 1 until its unlock is stored;
    // OnSkinUnLock is then raised while the item is still being constructed.
    if (id == 1 && isLock) {
        IsLock(false);
        IsEquip(true);
    }
    isEquip = PlayerPrefsTools::GetData(EquipKey(id), false);
    ParseAttributeAddition();
}

void ActorDataItem::IsLock(bool value) {
    isLock = value;
    PlayerPrefsTools::SetData(LockKey(dataTemp->ID), value);
    // Raised after the flag is written, so a listener that reads it finds the character unlocked.
    if (!value) EventManager::Call(EventNames::OnSkinUnLock, EventData(dataTemp->ID));
}

void ActorDataItem::IsEquip(bool value) {
    isEquip = value;
    PlayerPrefsTools::SetData(EquipKey(dataTemp->ID), value);
}

// A bonus that does not read as "attribute,fraction" is left out and logged, so one typo costs one
// bonus, not the character.
void ActorDataItem::ParseAttributeAddition() {
    const PairList list = ParsePairList(dataTemp->AttributeAddition);
    const auto reject = [&](std::string_view part) {
        umbra::log::Warning("Actor_Item " + std::to_string(dataTemp->ID) + ": bonus '" + std::string(part) +
                            "' is not an attribute and a fraction");
    };
    for (std::string_view part : list.malformed)
        reject(part);
    for (const PairEntry& entry : list.entries) {
        const auto attribute = ParseAttribute(entry.first);
        const auto fraction = umbra::ParseDecimal(entry.second);
        // Both halves must parse. A repeated attribute keeps its first place but takes the later
        // value: "0,0.2;0,0.5" leaves Hp at 0.5.
        if (attribute && fraction)
            dicAttributeAddition.Set(*attribute, static_cast<float>(*fraction));
        else
            reject(std::string(entry.first) + "," + std::string(entry.second));
    }
}
