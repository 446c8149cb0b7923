#pragma once
// The transform of an interface element: a rectangle placed by anchors in its parent's rectangle.
// Anchors are fractions of the parent's rectangle (min = bottom left, max = top right); the pivot is the
// fraction of the own rectangle that the position refers to and that rotation and scale turn about.
// When both anchors of an axis are equal the size on that axis is sizeDelta; when they differ the
// rectangle stretches with the parent and sizeDelta is added to the anchored span.
//
// The position stays in the plain transform's local position (so tweens and world-space placement work
// unchanged), measured from the parent's pivot; anchoredPosition is the pivot's offset from the anchor
// reference point. When the parent's rectangle changes, the anchored position is kept and the local
// position follows.
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <array>

namespace umbra {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& anchor);
    const Vector2& AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& anchor);
    const Vector2& Pivot() const { return pivot_; }
    void SetPivot(const Vector2& pivot);
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& position);
    const Vector2& SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& size);

    /// Offset of the rectangle's lower left corner from the lower left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& offset);
    /// Offset of the rectangle's upper right corner from the upper right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& offset);
    /// Sets the size on one axis, whatever the anchors, keeping the pivot where it is.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The rectangle in its own local space: x and y are the lower left corner relative to the pivot.
    Rect GetRect() const;
    /// Corners in local space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetLocalCorners() const;
    /// The same corners in world space.
    std::array<Vector3, 4> GetWorldCorners() const;

    /// The parent's rectangle, or an empty one at the origin when the parent is not a rectangle.
    Rect ParentRect() const;
    /// The parent as a rectangle transform; nullptr when it has none or a plain transform.
    RectTransform* ParentRectTransform() const;

    /// Brings the local position in line with a parent rectangle that changed, and tells the interface
    /// behaviours of this object and of its parent when the rectangle's size or pivot changed; then
    /// does the same for the children. Setters call it; canvases call it each frame for moves that
    /// bypass the setters (re-parenting, a resized screen).
    void ForceUpdateRectTransforms();

protected:
    void OnParentChanged(Transform* oldParent, bool worldPositionStays) override;

private:
    void UpdateWithin(const Rect& parent);
    /// Parent-local position of the anchor reference point: the anchors' span interpolated by the pivot.
    Vector2 AnchorReference(const Rect& parent) const;
    Rect RectWithin(const Rect& parent) const;
    void PlaceAt(const Rect& parent, const Vector2& anchored);
    /// The anchored position as the current local position gives it.
    Vector2 AnchoredFromLocal() const;
    void NotifyDimensionsChanged();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchored_{0, 0};
    // What the local position was derived from, to tell a parent's resize from a move made elsewhere.
    // Until the first placement, wherever the plain transform stood is where the rectangle stands.
    bool placed_ = false;
    Vector2 placedLocal_{0, 0};
    Rect placedParent_{};
    Rect lastRect_{};
};

} // namespace umbra
