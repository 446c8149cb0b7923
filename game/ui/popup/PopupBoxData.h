#pragma once
// A request for a modal notice: which box shows it and everything the box displays. Copied on every
// hand-over, so a queued request does not change when its sender changes its own copy.
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class PopupBoxType : int32_t {
    Yes = 0,     // confirm box: one button
    YesOrNo = 1, // choice box: a second button
};

struct PopupBoxData {
    ::PopupBoxType PopupBoxType = ::PopupBoxType::Yes;
    std::string title;
    std::string info;
    /// Shown only when greater than 0.
    double num = 0;
    /// True: the box shows rawIcon; false: icon, or the picture named iconName when icon is none.
    bool isRawIcon = false;
    std::shared_ptr<umbra::Texture> rawIcon;
    std::shared_ptr<umbra::Sprite> icon;
    std::string iconName;
    std::string btnYesText;
    /// Caption of the second button (choice box only).
    std::string btnNoText;
    std::function<void()> btnYesEvent;
    std::function<void()> btnNoEvent;
};
