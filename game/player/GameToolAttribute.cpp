/*
 * Maps an attribute to its text id in the language table, or to its column in the character's row.
 * A value that matches no case leaves the switch and reaches the fallback return below it.
 */
#include "game/player/GameToolAttribute.h"

#include "game/player/GameToolLanguage.h"

namespace GameTool {

std::string GetAttributeAdditionName(AttributeAddition type) {
    switch (type) {
    case AttributeAddition::Hp:
        // The ids do not run in the order of the cases, so each one is spelled out.
        return ToLangeuage(1034);
    case AttributeAddition::MoveSpeed:
        return ToLangeuage(1035);
    case AttributeAddition::AttackDamage:
        return ToLangeuage(1031);
    case AttributeAddition::AttackInterval:
        return ToLangeuage(1033);
    case AttributeAddition::AttackDistance:
        return ToLangeuage(1032);
    }
    return {};
}

float GetAttributeAdditionValue(AttributeAddition type, const ActorDataItem& item) {
    const auto& row = item.DataTemp();
    switch (type) {
    case AttributeAddition::Hp:
        // Cast to the shared return type; whole numbers above 16777216 may lose their last digit
        // in a float.
        return static_cast<float>(row.Hp);
    case AttributeAddition::MoveSpeed:
        return row.MoveSpeed;
    case AttributeAddition::AttackDamage:
        return static_cast<float>(row.AttackDamage);
    case AttributeAddition::AttackInterval:
        return row.AttackInterval;
    case AttributeAddition::AttackDistance:
        return row.AttackDistance;
    }
    return 0;
}

} // namespace GameTool
