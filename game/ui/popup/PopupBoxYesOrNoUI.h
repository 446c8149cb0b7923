#pragma once
// The choice box: the confirm box with a second button.
#include "game/ui/popup/PopupBoxYesUI.h"

class PopupBoxYesOrNoUI : public PopupBoxYesUI {
public:
    umbra::Ref<umbra::Text> lblBtnNoText;
    umbra::Ref<umbra::Button> btnNo;

    using PopupBoxYesUI::Open;
    /// Queues the request like the confirm box; the second button always follows the latest request.
    void Open(const PopupBoxData& data) override;
    void InitView() override;

protected:
    PopupBoxType OwnType() const override { return PopupBoxType::YesOrNo; }
};
