#pragma once
// A bar whose handle shows, and lets a finger drag, a value from 0 to 1; the handle's length is the
// visible fraction (size). The handle is a child of the bar's track and is placed through its anchors.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/Selectable.h"

namespace umbra {

class RectTransform;

class Scrollbar : public Selectable, public IBeginDragHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float Value() const;
    /// Sets the value (clamped to 0…1, rounded to the steps when there are any) and tells the listeners.
    void SetValue(float value) { Set(value, true); }
    /// The same without telling the listeners (for a scroll view keeping its bar in step).
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return size_; }
    void SetSize(float size);

    void OnEnable() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    /// Number of distinct values the bar snaps to; 0 or 1 for a continuous bar.
    int numberOfSteps = 0;
    HandlerList<float> onValueChanged;

private:
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    void Set(float value, bool notify);
    void UpdateVisuals();

    float value_ = 0;
    float size_ = 0.2f;
    Vector2 dragOffset_{0, 0};
};

} // namespace umbra
