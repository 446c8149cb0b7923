/*
 * Shows a tip and starts a countdown that closes first the tip and then the popup root.
 */
#include "game/ui/popup/PopupBoxTipUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/popup/PopupBoxRoot.h"
#include "game/ui/view/UIManager.h"

UMBRA_COMPONENT(PopupBoxTipUI) { r.Base<PopupBoxUIBase>(); }

void PopupBoxTipUI::InitView() {
    CheckObjDic(GetTransform());
    lblText = GetChildElement<umbra::Text>("lblText");
}

void PopupBoxTipUI::Open(const std::string& text) {
    Show(true);
    if (umbra::Text* label = lblText.Get()) label->text = text;
    // Ends the countdown of an earlier tip: one started at 0 s would otherwise close a tip shown
    // at 1.5 s after only half a second.
    StopAllRoutines();
    StartRoutine(CloseLater());
}

// Runs on the tip itself, so hiding the tip in the meantime ends it.
umbra::Routine PopupBoxTipUI::CloseLater() {
    co_yield umbra::Wait::Seconds(ShowSeconds);
    UIManager::getInstance().Close<PopupBoxTipUI>();
    UIManager::getInstance().Close<PopupBoxRoot>();
}
