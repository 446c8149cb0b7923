/*
 * Registers the popup container, which adds no fields of its own.
 */
#include "game/ui/popup/PopupBoxRoot.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(PopupBoxRoot) { r.Base<UIBase>(); }
