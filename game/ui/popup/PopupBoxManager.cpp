/*
 * Static calls open or close the popup root through the view manager, and the singleton behind
 * them picks the box for the request. Boxes are held in slots that BoxOf fills on demand, so later
 * requests reuse them.
 */
#include "game/ui/popup/PopupBoxManager.h"

#include "game/ui/view/UIManager.h"

// The root is opened for each request because BoxOf touches it only when a slot is empty; a reused
// box would otherwise appear in a root that an earlier Close had shut.
void PopupBoxManager::Show(const PopupBoxData& data) {
    UIManager::getInstance().Open<::PopupBoxRoot>();
    getInstance().ShowPopupBox(data);
}

void PopupBoxManager::ShowTip(const std::string& text) {
    UIManager::getInstance().Open<::PopupBoxRoot>();
    getInstance().ShowTips(text);
}

void PopupBoxManager::Close(PopupBoxType type) {
    PopupBoxManager& manager = getInstance();
    manager.PopupBoxRoot();
    manager.ClosePopupBox(type);
    UIManager::getInstance().Close<::PopupBoxRoot>();
}

::PopupBoxRoot* PopupBoxManager::PopupBoxRoot() {
    if (!_popupBoxRoot) _popupBoxRoot = UIManager::getInstance().Open<::PopupBoxRoot>();
    return _popupBoxRoot.Get();
}

template <class Box>
Box* PopupBoxManager::BoxOf(umbra::Ref<Box>& slot) {
    // An empty slot is loaded under the root. The result can be null, so callers test it before
    // opening the box.
    if (!slot) {
        ::PopupBoxRoot* root = PopupBoxRoot();
        if (!root) return nullptr; // its missing template is already logged
        slot = UIManager::getInstance().LoadView<Box>(root->GetTransform());
    }
    return slot.Get();
}

void PopupBoxManager::ShowPopupBox(const PopupBoxData& data) {
    switch (data.PopupBoxType) {
    case PopupBoxType::YesOrNo:
        if (PopupBoxYesOrNoUI* box = BoxOf(_popupBoxYesOrNoUi)) box->Open(data);
        return;
    case PopupBoxType::Yes:
        if (PopupBoxYesUI* box = BoxOf(_popupBoxYesUi)) box->Open(data);
        return;
    }
}

void PopupBoxManager::ShowTips(const std::string& text) {
    if (PopupBoxTipUI* tip = BoxOf(_popupBoxTips)) tip->Open(text);
}

void PopupBoxManager::ClosePopupBox(PopupBoxType type) {
    UIManager& views = UIManager::getInstance();
    // Tips have no PopupBoxType; they close themselves through the view manager.
    switch (type) {
    case PopupBoxType::YesOrNo:
        if (_popupBoxYesOrNoUi) views.Close<PopupBoxYesOrNoUI>();
        return;
    case PopupBoxType::Yes:
        if (_popupBoxYesUi) views.Close<PopupBoxYesUI>();
        return;
    }
}
