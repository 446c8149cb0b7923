#pragma once
// Display names and base values of the attributes a character's bonuses raise.
#include "game/tables/ActorDataItem.h"
#include "game/tables/AttributeAddition.h"

#include <string>

namespace GameTool {

/// The attribute's name in the current language; empty for a value outside the enumeration.
std::string GetAttributeAdditionName(AttributeAddition type);

/// The attribute's base value in the character's row, before bonuses; 0 for a value outside the enumeration.
float GetAttributeAdditionValue(AttributeAddition type, const ActorDataItem& item);

} // namespace GameTool
