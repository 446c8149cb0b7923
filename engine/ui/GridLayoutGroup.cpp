/*
 * Sizes and places children in a grid of equal cells. CalculateLayoutInput works out the minimum
 * and preferred size per axis from the child count, and SetLayout later places all cells in its
 * vertical pass. Both share CellsThatFit and CeilDiv for the counts. The horizontal input pass has
 * to come first, because it gathers the children that the later steps read.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace umbra {
namespace {

// Rounds up, so a part-filled line counts: 7 children at 3 a line give (7 + 2) / 3 = 3.
int CeilDiv(int count, int per) {
    return (count + per - 1) / per;
}

} // namespace

// The last cell has no spacing after it, so one spacing is added before dividing: cells of 100
// with spacing 10 in an inner width of 320 give 330 / 110 = 3.
int GridLayoutGroup::CellsThatFit(int axis) const {
    float step = cellSize[axis] + spacing[axis];
    if (step <= 0) return INT_MAX;
    float inner = RectSize(axis) - static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // The small allowance keeps a row that fits exactly from losing its last cell to rounding.
    return std::max(1, static_cast<int>(std::floor((inner + spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    if (axis == 0) GatherChildren();
    int count = static_cast<int>(RectChildren().size());
    int minCells = 1, preferredCells = 1;
    // True when the constraint fixes the count along this axis. Flexible also makes it true for
    // axis 1, so that case is tested first below.
    bool fixedHere = (axis == 0) == (constraint == Constraint::FixedColumnCount);
    if (constraint == Constraint::Flexible) {
        if (axis == 0) {
            // Aims at a square grid: 10 children prefer 4 columns, while the minimum stays at 1.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        } else {
            // The row count follows from the current width, so the width must be set before this
            // pass.
            minCells = preferredCells = CeilDiv(count, CellsThatFit(0));
        }
    } else if (fixedHere) {
        minCells = preferredCells = ConstraintCount();
    } else {
        minCells = preferredCells = CeilDiv(count, ConstraintCount());
    }
    float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float step = cellSize[axis] + spacing[axis];
    // One spacing comes off because n cells have n - 1 gaps.
    SetLayoutInputForAxis(pad + step * static_cast<float>(minCells) - spacing[axis],
                          pad + step * static_cast<float>(preferredCells) - spacing[axis], -1, axis);
}

void GridLayoutGroup::SetLayout(int axis) {
    // Cells are placed once both sizes of the grid are known.
    if (axis == 0) return;
    int count = static_cast<int>(RectChildren().size());
    if (count == 0) return;
    int cellsX = CellsThatFit(0), cellsY = CellsThatFit(1);
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = ConstraintCount();
        cellsY = CeilDiv(count, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = ConstraintCount();
        cellsX = CeilDiv(count, cellsY);
    }
    bool rowsFirst = startAxis == Axis::Horizontal;
    // Capped at the child count, so 2 children with room for 5 are aligned as a line of 2.
    int perLine = std::clamp(rowsFirst ? cellsX : cellsY, 1, count);
    int lines = CeilDiv(count, perLine);
    int usedX = rowsFirst ? perLine : lines;
    int usedY = rowsFirst ? lines : perLine;
    Vector2 required{usedX * cellSize.x + (usedX - 1) * spacing.x,
                     usedY * cellSize.y + (usedY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    bool mirrorX = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool mirrorY = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int x = rowsFirst ? i % perLine : i / perLine;
        int y = rowsFirst ? i / perLine : i % perLine;
        // Mirroring counts from the far end of the used cells: with 3 columns, x = 0 becomes 2, so
        // a part-filled row starts at the right.
        if (mirrorX) x = usedX - 1 - x;
        if (mirrorY) y = usedY - 1 - y;
        RectTransform& child = *RectChildren()[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

size_t GridLayoutGroup::LayoutInputHash() const {
    size_t hash = LayoutGroup::LayoutInputHash();
    for (float value : {cellSize.x, cellSize.y, spacing.x, spacing.y})
        FoldLayoutInput(hash, value);
    FoldLayoutInput(hash, startCorner);
    FoldLayoutInput(hash, startAxis);
    FoldLayoutInput(hash, constraint);
    FoldLayoutInput(hash, constraintCount);
    return hash;
}

UMBRA_COMPONENT(GridLayoutGroup) {
    r.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

} // namespace umbra
