#pragma once
// Routes notice requests to their boxes inside the popup root, making each box on first use, and closes
// them again.
#include "game/frame/SingleBase.h"
#include "game/ui/popup/PopupBoxData.h"
#include "game/ui/popup/PopupBoxRoot.h"
#include "game/ui/popup/PopupBoxTipUI.h"
#include "game/ui/popup/PopupBoxYesOrNoUI.h"
#include "game/ui/popup/PopupBoxYesUI.h"

#include <string>

class PopupBoxManager : public SingleBase<PopupBoxManager> {
public:
    /// Opens the root above the open views and shows the request in its box.
    static void Show(const PopupBoxData& data);
    /// Opens the root above the open views and shows a tip.
    static void ShowTip(const std::string& text);
    /// Closes the box of that type and the root.
    static void Close(PopupBoxType type);

    /// The popup root, opened on first use.
    ::PopupBoxRoot* PopupBoxRoot();
    void ShowPopupBox(const PopupBoxData& data);
    void ShowTips(const std::string& text);
    void ClosePopupBox(PopupBoxType type);

private:
    /// The box held in slot, loaded under the root when it was never made.
    template <class Box>
    Box* BoxOf(umbra::Ref<Box>& slot);

    umbra::Ref<::PopupBoxRoot> _popupBoxRoot;
    umbra::Ref<PopupBoxYesUI> _popupBoxYesUi;
    umbra::Ref<PopupBoxYesOrNoUI> _popupBoxYesOrNoUi;
    umbra::Ref<PopupBoxTipUI> _popupBoxTips;
};
