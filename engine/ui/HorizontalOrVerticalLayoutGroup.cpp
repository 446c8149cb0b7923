/*
 * Lays out children in a single row or column, with isVertical choosing the direction.
 * CalcAlongAxis gathers the children and totals their sizes for one axis, and SetChildrenAlongAxis
 * then divides the real size among them. Both take child sizes from GetChildSizes, so the totals
 * and the placement follow the same rules. The totals must be up to date before children are
 * placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace umbra {

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// it neither shrinks nor grows. Force expand raises the flexible share to at least 1 in both
// cases.
LayoutSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis) const {
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    LayoutSizes sizes{0, 0, 0};
    if (controlSize) {
        sizes = LayoutUtility::GetSizes(child, axis);
    } else {
        sizes.min = sizes.preferred = ChildSize(child, axis);
    }
    if (forceExpand) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    GatherChildren();
    float combinedPadding = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the line of children: axis 1 for a row, axis 0 for a column.
    // The largest child then sets the size instead of the sum.
    bool alongOtherAxis = isVertical != (axis == 1);
    for (RectTransform* child : RectChildren()) {
        LayoutSizes sizes = GetChildSizes(*child, axis);
        if (alongOtherAxis) {
            totalMin = std::max(sizes.min + combinedPadding, totalMin);
            totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(sizes.flexible, totalFlexible);
        } else {
            totalMin += sizes.min + spacing;
            totalPreferred += sizes.preferred + spacing;
            totalFlexible += sizes.flexible;
        }
    }
    // Each child added a spacing, but n children have n - 1 gaps. Children of 50 and 70 with
    // spacing 10 and padding 20 come to 160, less 10 is 150.
    if (!alongOtherAxis && !RectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = RectSize(axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool alongOtherAxis = isVertical != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    // An uncontrolled child keeps its size and is shifted within its slot: a child of 40 in a slot
    // of 100 at alignment 0.5 moves by 30.
    auto place = [&](RectTransform& child, float pos, float childSize) {
        if (controlSize)
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - ChildSize(child, axis)) * alignment);
    };
    if (alongOtherAxis) {
        float innerSize = size - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : RectChildren()) {
            LayoutSizes sizes = GetChildSizes(*child, axis);
            // A flexible child fills the inner size, while others stop at their preferred size:
            // with 180 inside and 100 preferred, the results are 180 and 100.
            float required = std::clamp(innerSize, sizes.min,
                                        sizes.flexible > 0 ? std::max(size, sizes.min) : sizes.preferred);
            place(*child, StartOffset(axis, required), required);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - PreferredSize(axis);
    // Space beyond the preferred size goes to flexible children by share: 100 spare over a total
    // of 2 gives 50 per unit. With no flexible child, the whole line is aligned instead.
    if (surplus > 0) {
        if (FlexibleSize(axis) == 0)
            pos = StartOffset(axis, PreferredSize(axis) - static_cast<float>(axis == 0 ? padding.Horizontal()
                                                                                       : padding.Vertical()));
        else
            flexibleMultiplier = surplus / FlexibleSize(axis);
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 150 between 100 and 200 gives 0.5,
    // and each child goes halfway from minimum to preferred. Below the minimum it stays 0, so
    // children keep their minimum and run past the edge.
    if (MinSize(axis) != PreferredSize(axis))
        minMaxLerp = std::clamp((size - MinSize(axis)) / (PreferredSize(axis) - MinSize(axis)), 0.0f, 1.0f);
    for (RectTransform* child : RectChildren()) {
        LayoutSizes sizes = GetChildSizes(*child, axis);
        float childSize =
            sizes.min + (sizes.preferred - sizes.min) * minMaxLerp + sizes.flexible * flexibleMultiplier;
        place(*child, pos, childSize);
        pos += childSize + spacing;
    }
}

// Folds in all five fields registered below, since each affects the sizes or positions worked out
// above.
size_t HorizontalOrVerticalLayoutGroup::LayoutInputHash() const {
    size_t hash = LayoutGroup::LayoutInputHash();
    FoldLayoutInput(hash, spacing);
    for (bool flag : {childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight})
        FoldLayoutInput(hash, flag);
    return hash;
}

UMBRA_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    r.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}

} // namespace umbra
