#pragma once
// A running game with interface rectangles for the widget tests.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"

#include <string>

namespace umbra::test {

class WidgetFixture : public GameFixture {
protected:
    /// A new active rectangle of a size under a parent (a root when none).
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size) {
        GameObject* object = GameObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }
};

} // namespace umbra::test
