#pragma once
// The confirm box: title, text, an optional amount, a picture and one button. Requests that arrive while
// one is displayed wait in a queue and are shown one after another.
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ui/popup/PopupBoxUIBase.h"

#include <deque>

class PopupBoxYesUI : public PopupBoxUIBase {
public:
    umbra::Ref<umbra::Image> picIcon;
    umbra::Ref<umbra::Button> btnYes;
    umbra::Ref<umbra::Text> lblTitle;
    umbra::Ref<umbra::Text> lblNum;
    umbra::Ref<umbra::Text> lblInfo;
    umbra::Ref<umbra::Text> lblBtnYesText;
    umbra::Ref<umbra::RawImage> picRawIcon;
    /// Requests waiting for the box, oldest first.
    std::deque<PopupBoxData> listQueue;
    /// True while a request is displayed.
    bool isShowing = false;

    using PopupBoxUIBase::Open;
    using UIBase::Show;
    /// Queues the request and displays it at once when the box is idle.
    void Open(const PopupBoxData& data) override;
    /// Displays the oldest waiting request.
    void Show();

    void InitView() override;
    void Close() override;

protected:
    /// The type under which the manager closes this box.
    virtual PopupBoxType OwnType() const { return PopupBoxType::Yes; }
};
