#pragma once
// The container view of every popup box; the view manager orders it above the open views whenever a
// notice is shown.
#include "game/ui/view/UIBase.h"

class PopupBoxRoot : public UIBase {};
