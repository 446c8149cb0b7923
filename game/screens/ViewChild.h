#pragma once
// A screen's named child, with the template's fault in the log when the child is missing or is not of
// the kind the screen needs: the screen then goes on without it.
#include "engine/core/Log.h"
#include "game/ui/UIBase.h"

#include <string>

namespace ViewChild {

template <class T> T* Find(const UIBase& view, const std::string& name) {
    T* child = view.GetChildElement<T>(name);
    if (!child)
        umbra::log::Error(view.ViewName() + ": the view's template has no usable child '" + name + "'");
    return child;
}

} // namespace ViewChild
