/*
 * Maps a finger's place along a track to a value from 0 to 1, and the value and size back to the
 * handle's anchors. The start of a drag records where the handle was gripped; later drag events
 * turn the finger's position into a value, which Set stores before moving the handle and telling
 * listeners. The stored value is unrounded: rounding to steps happens on reading, so handle and
 * listeners follow the rounded one.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

namespace umbra {

float Scrollbar::Value() const {
    // Returning early also avoids dividing by zero for a single step. With 5 steps there are 4
    // intervals: 0.6 reads as round(2.4) / 4 = 0.5.
    if (numberOfSteps <= 1) return value_;
    float steps = static_cast<float>(numberOfSteps - 1);
    return std::round(value_ * steps) / steps;
}

void Scrollbar::Set(float value, bool notify) {
    float before = this->Value();
    // NaN would pass through the clamp, so a non-finite value becomes 0 first.
    value_ = std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f);
    UpdateVisuals();
    // Compared after rounding, so moving within one step tells nobody.
    if (notify && this->Value() != before) onValueChanged.Invoke(this->Value());
}

void Scrollbar::SetSize(float size) {
    size_ = std::clamp(std::isfinite(size) ? size : 1.0f, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    int axis = Axis();
    Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    // The handle travels only the part of the track it does not cover: value 0.5 and size 0.2 give
    // movement 0.4 and anchors 0.4 to 0.6.
    float movement = Value() * (1 - size_);
    if (Reversed()) {
        anchorMin[axis] = 1 - movement - size_;
        anchorMax[axis] = 1 - movement;
    } else {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + size_;
    }
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Without a grip on the handle the offset stays zero, so a drag begun elsewhere on the track
    // centres the handle on the finger.
    dragOffset_ = {0, 0};
    RectTransform* handle = handleRect.Get();
    if (!IsInteractable() || !handle) return;
    // Grabbing the handle off its centre keeps that grip instead of jumping the centre to the finger.
    Vector2 local;
    if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition, eventData.PressEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition,
                                                                 eventData.PressEventCamera(), local)) {
        Rect r = handle->GetRect();
        dragOffset_ = local - Vector2(r.x + r.width / 2, r.y + r.height / 2);
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    RectTransform* track = handle ? handle->ParentRectTransform() : nullptr;
    if (!IsInteractable() || !track) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData.position, eventData.PressEventCamera(),
                                                                  local))
        return;
    int axis = Axis();
    Rect trackRect = track->GetRect();
    Rect handleRectNow = handle->GetRect();
    float handleLength = axis == 0 ? handleRectNow.width : handleRectNow.height;
    float start = axis == 0 ? trackRect.x : trackRect.y;
    float length = axis == 0 ? trackRect.width : trackRect.height;
    float remaining = length * (1 - size_);
    // A full-size handle has no room to move, and the division below would be by zero.
    if (remaining <= 0) return;
    // On a track 200 long with size 0.2 and a handle 40 long, a finger 100 from the start gives
    // 100 - 20 = 80, and 80 / 160 = 0.5.
    float handleStart = (local - dragOffset_)[axis] - start - handleLength / 2;
    float fraction = handleStart / remaining;
    SetValue(Reversed() ? 1 - fraction : fraction);
}

UMBRA_COMPONENT(Scrollbar) {
    r.Base<Selectable>()
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("direction", &Scrollbar::direction)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Property<float>("value", [](const Scrollbar& s) { return s.Value(); },
                         [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); })
        .Property<float>("size", [](const Scrollbar& s) { return s.Size(); }, [](Scrollbar& s, float v) { s.SetSize(v); });
}

} // namespace umbra
