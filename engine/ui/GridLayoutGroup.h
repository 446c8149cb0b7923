#pragma once
// Places the children in a grid of equal cells, filled row by row (or column by column) from a corner.
// The number of columns or rows can be fixed; otherwise as many cells fit in a row as the width allows.
#include "engine/ui/LayoutGroup.h"

namespace umbra {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    size_t LayoutInputHash() const override;

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

private:
    /// How many cells fit along an axis of the current rectangle (at least one).
    int CellsThatFit(int axis) const;
    int ConstraintCount() const { return std::max(1, constraintCount); }
};

} // namespace umbra
