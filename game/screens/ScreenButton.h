#pragma once
// Binding a screen's buttons: each press plays the click and then runs the screen's handler.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/GameToolButton.h"

#include <functional>
#include <utility>

namespace ScreenButton {

/// Binds the button when the template has it; a missing button leaves its handler unreachable.
inline void Bind(const umbra::Ref<umbra::Button>& button, std::function<void()> handler) {
    if (umbra::Button* b = button.Get()) GameTool::SetBtnFunc(b, std::move(handler));
}

} // namespace ScreenButton
