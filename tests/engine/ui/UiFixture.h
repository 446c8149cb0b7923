#pragma once
// Rectangles for interface tests, measured from their parent's upper left corner as layouts place them.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

#include <string>

namespace umbra::test {

class UiFixture : public EngineFixture {
protected:
    /// A new rectangle of a size under a parent (a root when none).
    static RectTransform* MakeRect(const std::string& name, RectTransform* parent, Vector2 size) {
        GameObject* object = GameObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }
    /// Distance of the rectangle's left edge from its parent's left edge.
    static float Left(const RectTransform& rect) {
        return rect.LocalPosition().x + rect.GetRect().x - rect.ParentRectTransform()->GetRect().x;
    }
    /// Distance of the rectangle's top edge below its parent's top edge.
    static float Top(const RectTransform& rect) {
        Rect parent = rect.ParentRectTransform()->GetRect();
        Rect own = rect.GetRect();
        return (parent.y + parent.height) - (rect.LocalPosition().y + own.y + own.height);
    }
    static float Width(const RectTransform& rect) { return rect.GetRect().width; }
    static float Height(const RectTransform& rect) { return rect.GetRect().height; }
};

} // namespace umbra::test
