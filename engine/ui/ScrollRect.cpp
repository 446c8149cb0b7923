/*
 * Moves a content rectangle inside a view in answer to dragging, the wheel, scrollbars and its own
 * velocity. The handlers set the content's anchored position directly; LateUpdate then springs it
 * back or lets it glide, measures the drag's velocity, and updates scrollbars and listeners if
 * anything changed. All of this works on two boxes in the view's local space, viewBounds_ and
 * contentBounds_, which go stale when the content moves, so the code measures them again before
 * relying on them.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace umbra {
namespace {

/// How far the content lags behind a finger that pulls it overStretching past its edge.
float RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by an empty view.
    if (viewSize <= 0) return overStretching;
    // The result keeps the sign of the pull and nears the view's size without reaching it. A pull
    // of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

} // namespace

RectTransform* ScrollRect::ViewRect() const {
    RectTransform* view = viewport.Get();
    return view ? view : GetRectTransform();
}

void ScrollRect::OnEnable() {
    EventSystem::Get();
    ConnectScrollbars();
}

// Clears the motion as well, so the content does not resume an old drag or glide when enabled
// again.
void ScrollRect::OnDisable() {
    DisconnectScrollbars();
    dragging_ = scrolling_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::ConnectScrollbars() {
    // Removing the old listeners first keeps a bar from being connected twice. The bars are
    // remembered because the public fields can be reassigned, and the listeners must come off the
    // bars that hold them.
    DisconnectScrollbars();
    if (Scrollbar* bar = horizontalScrollbar.Get())
        horizontalListener_ = bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 0); });
    if (Scrollbar* bar = verticalScrollbar.Get())
        verticalListener_ = bar->onValueChanged.AddListener([this](float v) { SetNormalizedPosition(v, 1); });
    connectedHorizontal_ = horizontalScrollbar;
    connectedVertical_ = verticalScrollbar;
}

void ScrollRect::DisconnectScrollbars() {
    if (Scrollbar* bar = connectedHorizontal_.Get()) bar->onValueChanged.RemoveListener(horizontalListener_);
    if (Scrollbar* bar = connectedVertical_.Get()) bar->onValueChanged.RemoveListener(verticalListener_);
    connectedHorizontal_ = connectedVertical_ = nullptr;
    horizontalListener_ = verticalListener_ = 0;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* view = ViewRect();
    RectTransform* box = content.Get();
    if (!view || !box) return {};
    Bounds bounds{Vector2(INFINITY), Vector2(-INFINITY)};
    // Going through world space takes in the content's scale and rotation; the result is the
    // upright box around all four corners.
    for (const Vector3& corner : box->GetWorldCorners()) {
        Vector2 local(view->InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, local);
        bounds.max = glm::max(bounds.max, local);
    }
    return bounds;
}

void ScrollRect::UpdateBounds() { MeasureBounds(viewBounds_, contentBounds_); }

void ScrollRect::MeasureBounds(Bounds& view, Bounds& box) const {
    RectTransform* viewRect = ViewRect();
    if (!viewRect) return;
    Rect r = viewRect->GetRect();
    view = {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    box = ContentBounds();
    if (!content) return;
    // Content smaller than the view is treated as filling it, placed by its pivot, so it rests where
    // its pivot says instead of drifting between the edges.
    Vector2 size = box.Size();
    Vector2 center = (box.min + box.max) * 0.5f;
    Vector2 excess = view.Size() - size;
    // With a view from -50 to 50 and content from -10 to 50 with its pivot at the top, excess is
    // 40, the center moves from 20 to 0 and the size becomes 100. The box then equals the view, so
    // content resting at its pivot's edge needs no correction.
    for (int axis : {0, 1})
        if (excess[axis] > 0) {
            center[axis] -= excess[axis] * (content->Pivot()[axis] - 0.5f);
            size[axis] = view.Size()[axis];
        }
    box = {center - size * 0.5f, center + size * 0.5f};
}

// Gives the correction that closes a gap between the content's edge and the view's once the
// content has moved by delta. For a view from 0 to 100, content from 10 to 310 yields -10 and
// content from -250 to 50 yields 50. Gaps within 0.001 are ignored as rounding, and a locked axis
// yields 0.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis : {0, 1}) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float minOffset = viewBounds_.min[axis] - (contentBounds_.min[axis] + delta[axis]);
        float maxOffset = viewBounds_.max[axis] - (contentBounds_.max[axis] + delta[axis]);
        if (minOffset < -0.001f)
            offset[axis] = minOffset;
        else if (maxOffset > 0.001f)
            offset[axis] = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* box = content.Get();
    if (!box) return;
    Vector2 now = box->AnchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    // Leaving early spares the placement and a new measurement; otherwise the bounds are refreshed
    // for whoever reads them next.
    if (position == now) return;
    box->SetAnchoredPosition(position);
    UpdateBounds();
}

// Stops a glide but does not set dragging_, so LateUpdate can still spring the content back.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    pointerStartLocalCursor_ = {0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position, eventData.PressEventCamera(),
                                                             pointerStartLocalCursor_);
    // OnDrag works from this start position and cursor rather than adding up small steps, so
    // corrections at the edges do not build up over the drag.
    contentStartPosition_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || !IsActiveAndEnabled() || !content) return;
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ViewRect(), eventData.position,
                                                                  eventData.PressEventCamera(), localCursor))
        return;
    UpdateBounds();
    Vector2 position = contentStartPosition_ + (localCursor - pointerStartLocalCursor_);
    // The bounds belong to the current position, so the correction is asked for the distance still
    // to go. Adding it puts the content at its edge, where a clamped view stops; an elastic one
    // then lets it out again by the damped amount, about 43 for a pull of 100 in a view of 200.
    Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic)
        for (int axis : {0, 1})
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], viewBounds_.Size()[axis]);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // The wheel's y runs the other way to a dragged position's; a view scrolling one way only takes
    // either wheel axis.
    delta.y *= -1;
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
    // Only a clamped view is corrected here. An elastic one may overshoot and is pulled back in
    // LateUpdate.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    // Lasts until the end of the next LateUpdate and triples the spring's smoothing time there, so
    // the pull back does not fight the wheel.
    scrolling_ = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* box = content.Get();
    if (!box) return;
    // Catches a scrollbar assigned or replaced while the view is enabled.
    if (horizontalScrollbar != connectedHorizontal_ || verticalScrollbar != connectedVertical_) ConnectScrollbars();
    // The content's size must be current before the bounds are measured.
    if (LayoutRebuilder::IsLayoutRoot(*box)) LayoutRebuilder::RebuildIfChanged(*box);
    UpdateBounds();
    float deltaTime = Engine::Current().DeltaTime();
    Vector2 offset = CalculateOffset({0, 0});
    if (deltaTime > 0 && !dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
        Vector2 position = box->AnchoredPosition();
        for (int axis : {0, 1}) {
            // On each axis the spring comes before inertia. It starts from the current velocity,
            // so a glide that passes the edge turns back without a jolt.
            if (movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = velocity_[axis];
                float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
                position[axis] = math::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smoothTime, deltaTime);
                velocity_[axis] = std::abs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // with 0.25, a speed of 1000 falls to 500 after half a second.
                velocity_[axis] *= std::pow(decelerationRate, deltaTime);
                if (std::abs(velocity_[axis]) < 1) velocity_[axis] = 0;
                position[axis] += velocity_[axis] * deltaTime;
            } else {
                velocity_[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - box->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Follows the finger's speed smoothly, for the glide after release: a frame of 0.02 seconds
    // takes over 20 percent of the new value, one of 0.1 or longer all of it. It needs the last
    // frame's prevPosition_, so it must run before that is updated below.
    if (dragging_ && inertia && deltaTime > 0) {
        Vector2 newVelocity = (box->AnchoredPosition() - prevPosition_) / deltaTime;
        velocity_ = velocity_ + (newVelocity - velocity_) * std::min(1.0f, deltaTime * 10);
    }
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || box->AnchoredPosition() != prevPosition_) {
        // Bars are set before listeners run, so a listener that reads them finds the new state.
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = box->AnchoredPosition();
    }
    scrolling_ = false;
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view = viewBounds_, box = contentBounds_;
    // Measures into copies, because the content may have moved since the last update and a const
    // method cannot refresh the members.
    MeasureBounds(view, box);
    float hidden = box.Size()[axis] - view.Size()[axis];
    if (hidden <= 0.001f) return view.min[axis] > box.min[axis] ? 1.0f : 0.0f;
    // For a view from 0 to 100 and content from -50 to 250, 200 units are hidden and the result is
    // 50 / 200 = 0.25. So 0 shows the lower or left end and 1 the upper or right end.
    return (view.min[axis] - box.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* box = content.Get();
    // A value that is not finite would spoil the content's position for good.
    if (!box || !std::isfinite(value)) return;
    UpdateBounds();
    float hidden = contentBounds_.Size()[axis] - viewBounds_.Size()[axis];
    float wantedMin = viewBounds_.min[axis] - value * hidden;
    float move = wantedMin - contentBounds_.min[axis];
    // Ignoring tiny moves also keeps the velocity, which a real move clears below.
    if (std::abs(move) <= 0.01f) return;
    Vector2 anchored = box->AnchoredPosition();
    anchored[axis] += move;
    // Set directly, so this also moves an axis that is locked for dragging.
    box->SetAnchoredPosition(anchored);
    velocity_[axis] = 0;
    UpdateBounds();
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    for (int axis : {0, 1}) {
        Scrollbar* bar = (axis == 0 ? horizontalScrollbar : verticalScrollbar).Get();
        if (!bar) continue;
        float contentSize = contentBounds_.Size()[axis];
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25, and 20
        // units past the edge shrink it to 80 / 400 = 0.2.
        bar->SetSize(contentSize > 0 ? std::clamp((viewBounds_.Size()[axis] - std::abs(offset[axis])) / contentSize, 0.0f, 1.0f)
                                     : 1.0f);
        // Notifying would call back into SetNormalizedPosition, which could move the content and
        // stop its glide.
        bar->SetValueWithoutNotify(NormalizedPosition(axis));
    }
}

// These are plain fields with no setter behind them; a scrollbar set here is connected by OnEnable
// or the next LateUpdate.
UMBRA_COMPONENT(ScrollRect) {
    r.Base<UIBehaviour>()
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

} // namespace umbra
