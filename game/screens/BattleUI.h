#pragma once
// The view of a battle: a view like any other, with nothing of its own yet.
#include "game/ui/view/UIBase.h"

class BattleUI : public UIBase {};
