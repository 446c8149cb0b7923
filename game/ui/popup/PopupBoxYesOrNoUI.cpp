#include "game/ui/popup/PopupBoxYesOrNoUI.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/popup/PopupBoxManager.h"
#include "game/ui/view/GameToolButton.h"

UMBRA_COMPONENT(PopupBoxYesOrNoUI) { r.Base<PopupBoxYesUI>(); }

void PopupBoxYesOrNoUI::InitView() {
    PopupBoxYesUI::InitView();
    lblBtnNoText = GetChildElement<umbra::Text>("lblBtnNoText");
    btnNo = GetChildElement<umbra::Button>("btnNo");
}

void PopupBoxYesOrNoUI::Open(const PopupBoxData& data) {
    PopupBoxYesUI::Open(data);
    if (umbra::Text* caption = lblBtnNoText.Get()) caption->text = data.btnNoText;
    if (umbra::Button* button = btnNo.Get())
        // Closes before its event runs, so the event may open a new box without it being closed at once.
        GameTool::SetBtnFunc(button, [noEvent = data.btnNoEvent] {
            PopupBoxManager::Close(PopupBoxType::YesOrNo);
            if (noEvent) noEvent();
        });
}
