#pragma once
// Places the children in one column, top to bottom.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace umbra {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInput(int axis) override { CalcAlongAxis(axis, true); }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

} // namespace umbra
