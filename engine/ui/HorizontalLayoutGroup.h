#pragma once
// Places the children in one row, left to right.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace umbra {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, false); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, false); }
};

} // namespace umbra
