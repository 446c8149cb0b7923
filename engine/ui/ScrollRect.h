#pragma once
// A scroll view: a finger drags the content rectangle inside a viewport. Movement is unrestricted,
// elastic (the content may be pulled past its edges, against a growing resistance, and springs back
// when let go) or clamped (it stops at the edges). Let go while moving, the content keeps its speed and
// slows down by the deceleration rate each second (inertia). The position can be read and set as a
// normalised value per axis (0: left or bottom edge shown, 1: right or top edge shown), and optional
// scrollbars follow it and drive it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

class RectTransform;
class Scrollbar;

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    /// Speed of the content in units per second (inertia and springing back).
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    /// Stops any motion at once.
    void StopMovement() { velocity_ = {0, 0}; }
    bool IsDragging() const { return dragging_; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    Ref<RectTransform> content;
    /// The visible area; this object's own rectangle when none is set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the content takes, roughly, to spring back after an elastic pull.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of its speed the content keeps after one second of inertia.
    float decelerationRate = 0.135f;
    /// Content units per step of the mouse wheel.
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    /// Told the normalised position whenever the content or the views move.
    HandlerList<Vector2> onValueChanged;

private:
    struct Bounds {
        Vector2 min{0, 0}, max{0, 0};
        Vector2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* ViewRect() const;
    void UpdateBounds();
    void MeasureBounds(Bounds& view, Bounds& box) const;
    Bounds ContentBounds() const;
    /// How far the content must move (after moving by delta) to sit within the movement's limits.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void ConnectScrollbars();
    void DisconnectScrollbars();

    Bounds viewBounds_, contentBounds_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vector2 prevPosition_{0, 0};
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocalCursor_{0, 0};
    Vector2 contentStartPosition_{0, 0};
    Ref<Scrollbar> connectedHorizontal_, connectedVertical_;
    ListenerId horizontalListener_ = 0, verticalListener_ = 0;
};

} // namespace umbra
