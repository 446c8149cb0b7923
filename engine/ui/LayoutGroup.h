#pragma once
// Base of the layout groups: a rectangle that places its active children (those not set to ignore
// layout) inside its padding, and reports the sizes that arrangement needs. Children are placed from the
// top left, so each child's anchors are moved to the group's upper left corner.
#include "engine/core/FieldCodec.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace umbra {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

/// Written as [left, right, top, bottom].
template <> struct FieldCodec<RectOffset> {
    static void Read(const nlohmann::json& j, RectOffset& o, TemplateReadContext&) {
        o = {j.at(0).get<int>(), j.at(1).get<int>(), j.at(2).get<int>(), j.at(3).get<int>()};
    }
    static nlohmann::json Write(const RectOffset& o, const TemplateWritePath&) {
        return {o.left, o.right, o.top, o.bottom};
    }
    static void Copy(const RectOffset& from, RectOffset& to, const CloneMap&) { to = from; }
};

/// Where children sit in the group's rectangle when they do not fill it; rows top to bottom.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
public:
    float MinSize(int axis) const override { return totalMin_[axis]; }
    float PreferredSize(int axis) const override { return totalPreferred_[axis]; }
    float FlexibleSize(int axis) const override { return totalFlexible_[axis]; }

    /// Runs the layout of the tree this group is the root of.
    void LateUpdate() override;
    size_t LayoutInputHash() const override;

    RectOffset padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

protected:
    /// The children that take part, in sibling order; gathered when sizes are calculated.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren_; }
    void GatherChildren();
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Fraction (0 start, 0.5 middle, 1 end) of the alignment along an axis.
    float AlignmentOnAxis(int axis) const;
    /// Offset from the start edge of the first child when the children need requiredSpace in all.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// Places a child at pos from the group's start edge (left, or top) keeping its size, or with a size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    float RectSize(int axis) const;
    /// The size a child has now along an axis, whatever its anchors.
    static float ChildSize(const RectTransform& child, int axis);

private:
    std::vector<RectTransform*> rectChildren_;
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

} // namespace umbra
