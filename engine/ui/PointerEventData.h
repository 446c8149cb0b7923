#pragma once
// What the event system knows about one finger while it is down: where it is, where it went down,
// and which objects it pressed and drags. Handlers read it; Use() marks an event as consumed.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace umbra {

class Camera;

/// The topmost interface element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector2 screenPosition{0, 0};
    /// The camera the element's canvas is seen through; nullptr for an overlay.
    Camera* eventCamera = nullptr;
    bool IsValid() const { return gameObject.Get() != nullptr; }
};

class PointerEventData {
public:
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object the pointer is over and has entered.
    Ref<GameObject> pointerEnter;
    /// The object that took the press (has a down or click handler), and the one actually touched.
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    /// The object that drags with this finger, once one is found.
    Ref<GameObject> pointerDrag;
    bool eligibleForClick = false;
    bool dragging = false;
    /// Whether a drag starts only after the finger moved the event system's drag threshold.
    bool useDragThreshold = true;
    double clickTime = 0;
    int clickCount = 0;

    /// The camera of the press, for turning the finger's position into a rectangle's local point.
    Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera; }
    Camera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    void Use() { used_ = true; }
    bool Used() const { return used_; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

} // namespace umbra
