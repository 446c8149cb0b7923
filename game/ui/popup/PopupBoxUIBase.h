#pragma once
// Base of the boxes that live inside the popup root: a view that can be shown with a request.
#include "game/ui/popup/PopupBoxData.h"
#include "game/ui/view/UIBase.h"

class PopupBoxUIBase : public UIBase {
public:
    /// The kind of box this is; informative only.
    PopupBoxType _popupBoxType = PopupBoxType::Yes;

    using UIBase::Open;
    /// Shows a request; the base box only shows itself.
    virtual void Open(const PopupBoxData& data);
};
