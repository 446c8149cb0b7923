/*
 * Turns anchors, pivot and size into a rectangle and a local position, and keeps both in step with
 * the parent. PlaceAt writes the position and records it with the parent rectangle it used, so
 * that a later update can tell a move made elsewhere from a resized parent. Setters that change
 * anchors, pivot, size or offsets end in UpdateWithin, which places the element again, reports a
 * changed rectangle and walks down the children. SetAnchoredPosition only places, since the
 * rectangle is relative to the pivot and does not depend on where that stands.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace umbra {

RectTransform* RectTransform::ParentRectTransform() const { return dynamic_cast<RectTransform*>(Parent()); }

Rect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

// In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give a width of 780, and a pivot
// of 0.5 then puts x at -390.
Rect RectTransform::RectWithin(const Rect& parent) const {
    Vector2 size = Vector2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const { return RectWithin(ParentRect()); }

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return Vector2(parent.x, parent.y) + Vector2(parent.width, parent.height) * anchor;
}

// A local position that differs from the one placed here was set directly (a tween, a world move),
// against the parent rectangle of the last placement.
Vector2 RectTransform::AnchoredFromLocal() const {
    Vector2 local(LocalPosition());
    // No parent rectangle has been recorded yet, so the current one has to serve.
    if (!placed_) return local - AnchorReference(ParentRect());
    return local == placedLocal_ ? anchored_ : local - AnchorReference(placedParent_);
}

Vector2 RectTransform::AnchoredPosition() const { return AnchoredFromLocal(); }

// Keeps z, which anchors do not govern. The recorded values must change together with the local
// position, or AnchoredFromLocal would take this placement for a move from outside.
void RectTransform::PlaceAt(const Rect& parent, const Vector2& anchored) {
    anchored_ = anchored;
    Vector2 local = AnchorReference(parent) + anchored;
    SetLocalPosition({local, LocalPosition().z});
    placed_ = true;
    placedLocal_ = local;
    placedParent_ = parent;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) { PlaceAt(ParentRect(), position); }

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    // Read before the anchor changes: after a direct move the offset is worked out from the
    // anchors, and the new ones would give another result. SetAnchorMax and SetPivot keep the same
    // order.
    Vector2 anchored = AnchoredPosition();
    anchorMin_ = anchor;
    SetAnchoredPosition(anchored);
    ForceUpdateRectTransforms();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    Vector2 anchored = AnchoredPosition();
    anchorMax_ = anchor;
    SetAnchoredPosition(anchored);
    ForceUpdateRectTransforms();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    Vector2 anchored = AnchoredPosition();
    pivot_ = pivot;
    SetAnchoredPosition(anchored);
    ForceUpdateRectTransforms();
}

void RectTransform::SetSizeDelta(const Vector2& size) {
    sizeDelta_ = size;
    ForceUpdateRectTransforms();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

Vector2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

void RectTransform::SetOffsetMin(const Vector2& offset) {
    Vector2 change = offset - OffsetMin();
    // Shifts the pivot just enough to leave the upper right corner still. With pivot 0.5, size 100
    // and position 0, moving the lower offset from -50 to -30 gives position 10 and size 80, so
    // the upper offset stays 50.
    Vector2 anchored = AnchoredPosition() + change * (Vector2(1) - pivot_);
    sizeDelta_ -= change;
    SetAnchoredPosition(anchored);
    ForceUpdateRectTransforms();
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    Vector2 change = offset - OffsetMax();
    // The mirror case: raising the upper offset from 50 to 70 gives position 10 and size 120, and
    // the lower offset stays -50.
    Vector2 anchored = AnchoredPosition() + change * pivot_;
    sizeDelta_ += change;
    SetAnchoredPosition(anchored);
    ForceUpdateRectTransforms();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect parent = ParentRect();
    float parentSize = i == 0 ? parent.width : parent.height;
    // Takes off the part the anchors already span: for a size of 300 in a parent of 800 with
    // anchors 0.25 and 0.75, sizeDelta becomes 300 - 400 = -100.
    sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    ForceUpdateRectTransforms();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.y + r.height, 0), Vector3(r.x + r.width, r.y + r.height, 0),
            Vector3(r.x + r.width, r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    Matrix4 toWorld = LocalToWorldMatrix();
    for (Vector3& corner : corners) corner = Vector3(toWorld * glm::vec4(corner, 1));
    return corners;
}

void RectTransform::ForceUpdateRectTransforms() { UpdateWithin(ParentRect()); }

void RectTransform::UpdateWithin(const Rect& parent) {
    if (!placed_ || Vector2(LocalPosition()) != placedLocal_ || parent != placedParent_)
        PlaceAt(parent, AnchoredFromLocal());
    Rect own = RectWithin(parent);
    if (own != lastRect_) {
        // Stored before notifying, so a handler that leads back here with the same rectangle does
        // not set off a second notification.
        lastRect_ = own;
        NotifyDimensionsChanged();
    }
    // Passing the rectangle down spares each child the climb through its ancestors. The walk stops
    // at a plain transform, whose rectangle children measure against an empty parent anyway.
    for (Transform* child : Children())
        if (auto* rect = dynamic_cast<RectTransform*>(child)) rect->UpdateWithin(own);
}

namespace {

void TellChildrenChanged(Transform* parent) {
    if (!parent) return;
    parent->GetGameObject()->ForEachComponent<UIBehaviour>([](UIBehaviour* behaviour) {
        if (behaviour->IsActiveAndEnabled()) behaviour->OnTransformChildrenChanged();
    });
}

} // namespace

// Keeping the world placement makes the new local position the truth; otherwise the anchored position
// is kept, so an element placed under another parent sits at the same place relative to its anchors.
void RectTransform::OnParentChanged(Transform* oldParent, bool worldPositionStays) {
    // Without this, the update below would measure the new local position against the old parent's
    // rectangle, which is still the recorded one.
    if (worldPositionStays) PlaceAt(ParentRect(), Vector2(LocalPosition()) - AnchorReference(ParentRect()));
    ForceUpdateRectTransforms();
    TellChildrenChanged(oldParent);
    TellChildrenChanged(Parent());
}

void RectTransform::NotifyDimensionsChanged() {
    GetGameObject()->ForEachComponent<UIBehaviour>([](UIBehaviour* behaviour) {
        if (behaviour->IsActiveAndEnabled()) behaviour->OnRectTransformDimensionsChange();
    });
    if (Transform* parent = Parent())
        parent->GetGameObject()->ForEachComponent<UIBehaviour>([this](UIBehaviour* behaviour) {
            if (behaviour->IsActiveAndEnabled()) behaviour->OnChildRectTransformDimensionsChange(*this);
        });
}

// Values go through the setters, so each one takes effect on placement at once instead of only
// being stored.
UMBRA_COMPONENT(RectTransform) {
    r.Base<Transform>()
        .Property<Vector2>("anchorMin", [](const RectTransform& t) { return t.AnchorMin(); },
                           [](RectTransform& t, Vector2 v) { t.SetAnchorMin(v); })
        .Property<Vector2>("anchorMax", [](const RectTransform& t) { return t.AnchorMax(); },
                           [](RectTransform& t, Vector2 v) { t.SetAnchorMax(v); })
        .Property<Vector2>("pivot", [](const RectTransform& t) { return t.Pivot(); },
                           [](RectTransform& t, Vector2 v) { t.SetPivot(v); })
        .Property<Vector2>("sizeDelta", [](const RectTransform& t) { return t.SizeDelta(); },
                           [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); })
        .Property<Vector2>("anchoredPosition", [](const RectTransform& t) { return t.AnchoredPosition(); },
                           [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); });
}

} // namespace umbra
