#pragma once
// A playable character: its row, its persisted lock and equip flags and its parsed attribute bonuses.
#include "game/tables/AttributeAddition.h"
#include "game/tables/DataModuleBase.h"
#include "game/tables/OrderedMap.h"
#include "game/tables/format/Actor_Item.h"

#include <memory>

class ActorDataItem : public DataItemBase {
public:
    /// Reads the flags from the store; character 1 is unlocked and equipped on the very first start.
    explicit ActorDataItem(std::shared_ptr<const LocalModels::Bean::Actor_Item> row);

    const LocalModels::Bean::Actor_Item& DataTemp() const { return *dataTemp; }

    bool IsLock() const { return isLock; }
    /// Persists the flag; unlocking raises OnSkinUnLock with the ID, even when it was unlocked already.
    void IsLock(bool value);
    bool IsEquip() const { return isEquip; }
    /// Persists the flag; raises nothing.
    void IsEquip(bool value);

    /// Bonus fraction by attribute, in the order the row lists them (0.2 = +20 %).
    const OrderedMap<AttributeAddition, float>& DicAttributeAddition() const { return dicAttributeAddition; }

private:
    void ParseAttributeAddition();

    std::shared_ptr<const LocalModels::Bean::Actor_Item> dataTemp;
    bool isLock = true;
    bool isEquip = false;
    OrderedMap<AttributeAddition, float> dicAttributeAddition;
};
