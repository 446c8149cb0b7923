/*
 * Registers the battle view as a component whose base is UIBase.
 */
#include "game/screens/BattleUI.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(BattleUI) { r.Base<UIBase>(); }
