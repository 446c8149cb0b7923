/*
 * Registers the common popup base and exposes _popupBoxType as a template field.
 */
#include "game/ui/popup/PopupBoxUIBase.h"

#include "engine/core/ComponentRegistry.h"

UMBRA_COMPONENT(PopupBoxUIBase) { r.Base<UIBase>().Field("_popupBoxType", &PopupBoxUIBase::_popupBoxType); }

void PopupBoxUIBase::Open(const PopupBoxData& /*data*/) { Show(true); }
