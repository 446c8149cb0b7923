#pragma once
// A screen's named children: found with the template's fault in the log when one is missing or is not of
// the kind the screen needs (the screen then goes on without it), and buttons bound to the screen.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/view/GameToolButton.h"
#include "game/ui/view/UIBase.h"

#include <string>

namespace ViewChild {

template <class T> T* Find(const UIBase& view, const std::string& name) {
    T* child = view.GetChildElement<T>(name);
    if (!child)
        umbra::log::Error(view.ViewName() + ": the view's template has no usable child '" + name + "'");
    return child;
}

/// Binds a found button to a handler of the screen through the shared binding, so the click sounds
/// first; nothing for a button the template lacked, and nothing runs for a screen gone by the press.
template <class T> void Bind(T& view, const umbra::Ref<umbra::Button>& button, void (T::*handler)()) {
    if (!button) return;
    umbra::Ref<T> self = &view;
    GameTool::SetBtnFunc(button.Get(), [self, handler] {
        if (T* screen = self.Get()) (screen->*handler)();
    });
}

} // namespace ViewChild
