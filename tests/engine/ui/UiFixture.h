#pragma once
// Rectangles for interface tests, measured from their parent's upper left corner as layouts place them.
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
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
    /// A root overlay canvas over a 720 by 1280 screen: canvas units are pixels, (0, 0) is the centre.
    static RectTransform* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        CanvasSystem::Current().SetScreenSize(720, 1280);
        GameObject* object = GameObject::Create(name);
        auto* rect = object->AddComponent<RectTransform>();
        object->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        CanvasSystem::Current().UpdateLayout();
        return rect;
    }
    /// A rectangle with an image that takes raycasts, centred at a point of its parent.
    static RectTransform* MakeImage(const std::string& name, RectTransform* parent, Vector2 size, Vector2 at = {0, 0}) {
        RectTransform* rect = MakeRect(name, parent, size);
        rect->SetAnchoredPosition(at);
        rect->GetGameObject()->AddComponent<Image>();
        return rect;
    }
    /// Screen point of a canvas point (the canvas centre is the screen centre).
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2(360, 640); }

    /// One finger's step, then a frame.
    void Finger(TouchPhase phase, Vector2 screenPoint) {
        Input::Get().Push({Input::kScriptDevice, 0, phase, screenPoint});
        Frames(1);
    }
    void Tap(Vector2 screenPoint) {
        Finger(TouchPhase::Began, screenPoint);
        Finger(TouchPhase::Ended, screenPoint);
    }

    static float Width(const RectTransform& rect) { return rect.GetRect().width; }
    static float Height(const RectTransform& rect) { return rect.GetRect().height; }
};

} // namespace umbra::test
