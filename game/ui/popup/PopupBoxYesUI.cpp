/*
 * Shows confirm requests one at a time. Open appends to listQueue and displays at once only if
 * isShowing is false; Show takes the front request and fills the widgets from it; Close clears the
 * flag and moves on to the next.
 */
#include "game/ui/popup/PopupBoxYesUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DecimalText.h"
#include "engine/render/TextureCache.h"
#include "game/frame/GameConfig.h"
#include "game/frame/GameToolShown.h"
#include "game/ui/popup/PopupBoxManager.h"
#include "game/ui/view/GameToolButton.h"

UMBRA_COMPONENT(PopupBoxYesUI) { r.Base<PopupBoxUIBase>(); }

using GameTool::SetShown;
using GameTool::SetText;

void PopupBoxYesUI::InitView() {
    CheckObjDic(GetTransform());
    picIcon = GetChildElement<umbra::Image>("picIcon");
    btnYes = GetChildElement<umbra::Button>("btnYes");
    lblTitle = GetChildElement<umbra::Text>("lblTitle");
    lblNum = GetChildElement<umbra::Text>("lblNum");
    lblInfo = GetChildElement<umbra::Text>("lblInfo");
    lblBtnYesText = GetChildElement<umbra::Text>("lblBtnYesText");
    picRawIcon = GetChildElement<umbra::RawImage>("picRawIcon");
}

void PopupBoxYesUI::Open(const PopupBoxData& data) {
    UIBase::Show(true);
    listQueue.push_back(data);
    if (!isShowing) Show();
}

void PopupBoxYesUI::Show() {
    UIBase::Show(true);
    isShowing = true;
    if (listQueue.empty()) return;
    // Moved out before pop_front, which destroys the queued element; the rest of the method works
    // on this copy.
    PopupBoxData data = std::move(listQueue.front());
    listQueue.pop_front();
    SetText(lblInfo, data.info);
    SetShown(lblNum.Get(), data.num > 0);
    if (data.num > 0) SetText(lblNum, "X" + umbra::FormatGeneral(data.num));
    SetText(lblTitle, data.title);
    SetText(lblBtnYesText, data.btnYesText);
    SetShown(picIcon.Get(), !data.isRawIcon);
    SetShown(picRawIcon.Get(), data.isRawIcon);
    if (data.isRawIcon) {
        if (umbra::RawImage* raw = picRawIcon.Get()) raw->texture = data.rawIcon;
    } else if (umbra::Image* icon = picIcon.Get()) {
        icon->sprite = data.icon ? data.icon
                                 : umbra::TextureCache::Current().LoadSprite(GameConfig::UIImagePath + data.iconName);
    }
    if (umbra::Button* button = btnYes.Get()) {
        // OwnType is virtual, so the choice box, which inherits this button, closes as YesOrNo.
        PopupBoxType own = OwnType();
        GameTool::SetBtnFunc(button, [yesEvent = std::move(data.btnYesEvent), own] {
            // Runs while isShowing is still set, so a request it adds to this box waits in the
            // queue.
            if (yesEvent) yesEvent();
            PopupBoxManager::Close(own);
        });
    }
}

// With A on screen and B queued, the first call shows B, and the next leaves isShowing false, so a
// later Open displays immediately.
void PopupBoxYesUI::Close() {
    isShowing = false;
    if (!listQueue.empty()) Show();
}
