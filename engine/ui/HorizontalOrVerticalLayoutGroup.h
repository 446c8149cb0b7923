#pragma once
// A layout group that puts its children in one row or one column. Along the row, children get their
// minimum sizes, grow towards their preferred sizes as room allows, then share what is left by their
// flexible sizes; across it, each child fills the group or keeps its size within it.
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"

namespace umbra {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    size_t LayoutInputHash() const override;

    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    /// Sums (along the row) or maxima (across it) of the children's sizes.
    void CalcAlongAxis(int axis, bool isVertical);
    /// Sets the children's sizes and positions along an axis.
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    LayoutSizes GetChildSizes(const RectTransform& child, int axis) const;
};

} // namespace umbra
