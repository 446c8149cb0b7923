#pragma once
// The tip: one line of text that hides itself, and the popup root, after two seconds.
#include "engine/ui/Text.h"
#include "game/ui/popup/PopupBoxUIBase.h"

#include <string>

class PopupBoxTipUI : public PopupBoxUIBase {
public:
    /// How long a tip stays, in seconds of game time.
    static constexpr float ShowSeconds = 2.0f;

    umbra::Ref<umbra::Text> lblText;

    using PopupBoxUIBase::Open;
    /// Shows the text; a tip shown again within its time replaces the text and starts the time again.
    void Open(const std::string& text);
    void InitView() override;

private:
    umbra::Routine CloseLater();
};
