/*
 * Holds what layout groups share: choosing the children that take part, storing the summed sizes,
 * working out alignment and placing a child along one axis. GatherChildren has to run before a
 * group reads RectChildren, as the list is kept between calls and not refreshed by itself. Each
 * group asks for a layout every frame, and LayoutRebuilder decides whether one is run.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace umbra {
namespace {

bool IgnoresLayout(const GameObject& object) {
    for (ILayoutIgnorer* ignorer : object.GetComponents<ILayoutIgnorer>()) {
        // A disabled ignorer has no say; one that is not a Behaviour cannot be disabled and is
        // always asked.
        auto* behaviour = dynamic_cast<const Behaviour*>(ignorer);
        if ((!behaviour || behaviour->IsActiveAndEnabled()) && ignorer->IgnoreLayout()) return true;
    }
    return false;
}

} // namespace

void LayoutGroup::LateUpdate() {
    LayoutRebuilder::RebuildFromController(*this);
}

void LayoutGroup::GatherChildren() {
    // Cleared before the rectangle is looked up, so a group without one ends up with no children
    // instead of old pointers.
    rectChildren_.clear();
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    for (Transform* child : rect->Children()) {
        auto* childRect = dynamic_cast<RectTransform*>(child);
        if (childRect && childRect->GetGameObject()->ActiveInHierarchy() &&
            !IgnoresLayout(*childRect->GetGameObject()))
            rectChildren_.push_back(childRect);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// The enum runs row by row, three to a row: LowerCenter is 7, so 7 % 3 = 1 gives 0.5 across and 7
// / 3 = 2 gives 1 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int alignment = static_cast<int>(childAlignment);
    return axis == 0 ? (alignment % 3) * 0.5f : (alignment / 3) * 0.5f;
}

float LayoutGroup::RectSize(int axis) const {
    RectTransform* rect = GetRectTransform();
    if (!rect) return 0;
    Rect r = rect->GetRect();
    return axis == 0 ? r.width : r.height;
}

// A width of 200 with padding 10 and 10 and children needing 100 leaves a surplus of 80; centred,
// the first child starts at 10 + 40 = 50. When children need more than there is, the surplus is
// negative and centre or end alignment moves the start back past the padding.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float surplus = RectSize(axis) - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroup::ChildSize(const RectTransform& child, int axis) {
    Rect r = child.GetRect();
    return axis == 0 ? r.width : r.height;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, ChildSize(child, axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Layout runs every frame; a setter re-walks the child's tree, so only what changed is set.
    Vector2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    // Both anchors go to the left edge, or to the top one, so that the size delta set below is the
    // child's size on this axis. The other axis is untouched.
    anchorMin[axis] = anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    if (anchorMin != child.AnchorMin()) child.SetAnchorMin(anchorMin);
    if (anchorMax != child.AnchorMax()) child.SetAnchorMax(anchorMax);
    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    if (sizeDelta != child.SizeDelta()) child.SetSizeDelta(sizeDelta);
    Vector2 anchored = child.AnchoredPosition();
    float pivot = child.Pivot()[axis];
    // The anchored position locates the pivot, and y points up while pos counts down from the top.
    // With pos 10, size 40 and pivot 0.25, x becomes 20 and y becomes -40.
    anchored[axis] = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
    if (anchored != child.AnchoredPosition()) child.SetAnchoredPosition(anchored);
}

// Covers only the settings held here; a derived group with more of them has to fold those in its
// own override.
size_t LayoutGroup::LayoutInputHash() const {
    size_t hash = 0;
    for (int side : {padding.left, padding.right, padding.top, padding.bottom})
        FoldLayoutInput(hash, side);
    FoldLayoutInput(hash, childAlignment);
    return hash;
}

UMBRA_COMPONENT(LayoutGroup) {
    r.Base<UIBehaviour>()
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment);
}

} // namespace umbra
