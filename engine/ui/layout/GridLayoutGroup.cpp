/*
 * Arranges children as a grid of equal cells. The horizontal calculation gathers the children and
 * reports a width range, the vertical one turns their count into rows and a height, and the
 * setting passes write the rectangles. The order matters: a flexible grid's row count is read from
 * the width already applied.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include "engine/ui/canvas/RectTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {

// Rounds up: 7 cells at 3 to a row need (7 + 3 - 1) / 3 = 3 rows. A zero divisor gives 0.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

} // namespace

int GridLayoutGroup::CellsThatFit(int axis, float size) const {
    float step = cellSize[axis] + spacing[axis];
    if (step <= 0) {
        return INT_MAX;
    }
    auto pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // A row of n cells has n - 1 gaps, so one spacing is added before dividing; 0.001 keeps
    // rounding from losing a cell that fits exactly. Size 340, padding 20, cell 100 and spacing 10
    // give 330.001 / 110, so 3.
    return std::max(1, static_cast<int>(std::floor((size - pad + spacing[axis] + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, constraintCount);
    } else {
        // Aims for a roughly square block: 10 children prefer 4 columns, while the minimum stays
        // at one.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    auto pad = static_cast<float>(padding.Horizontal());
    float step = cellSize.x + spacing.x;
    // The last column has no gap after it, hence the spacing taken off; -1 reports no flexible
    // size.
    SetLayoutInputForAxis(pad + step * static_cast<float>(minColumns) - spacing.x,
                          pad + step * static_cast<float>(preferredColumns) - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(RectChildren().size());
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
    } else {
        rows = CeilDiv(count, CellsThatFit(0, Rect().GetRect().width));
    }
    float space = static_cast<float>(padding.Vertical()) +
                  (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const auto& children = RectChildren();
    int count = static_cast<int>(children.size());
    // Width pass: every cell takes the cell size, anchored top-left; positions come with the height pass.
    if (axis == 0) {
        for (RectTransform* child : children) {
            child->SetAnchorMin({0, 1});
            child->SetAnchorMax({0, 1});
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    Engine::Rect r = Rect().GetRect();
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = constraintCount;
        rows = std::max(1, CeilDiv(count, columns));
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
        columns = std::max(1, CeilDiv(count, rows));
    } else {
        columns = CellsThatFit(0, r.width);
        rows = CellsThatFit(1, r.height);
    }
    // The low bit of the corner means right and the next one lower: LowerLeft is 2, giving x 0 and
    // y 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis = 0, actualColumns = 0, actualRows = 0;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = columns;
        // Limits the block to the columns and rows in use, so alignment ignores empty ones: 3
        // children where 5 columns fit give 3 by 1.
        actualColumns = std::clamp(columns, 1, std::max(1, count));
        actualRows = std::clamp(rows, 1, std::max(1, CeilDiv(count, perMainAxis)));
    } else {
        perMainAxis = rows;
        actualRows = std::clamp(rows, 1, std::max(1, count));
        actualColumns = std::clamp(columns, 1, std::max(1, CeilDiv(count, perMainAxis)));
    }
    Vector2 required{
        static_cast<float>(actualColumns) * cellSize.x + static_cast<float>(actualColumns - 1) * spacing.x,
        static_cast<float>(actualRows) * cellSize.y + static_cast<float>(actualRows - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < count; ++i) {
        // With 3 per line, child 5 lands at column 2, row 1 when filling rows, or column 1, row 2
        // when filling columns.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) {
            // Mirrors the index so filling starts at the right, while offsets still run from the
            // left edge.
            x = actualColumns - 1 - x;
        }
        if (cornerY == 1) {
            y = actualRows - 1 - y;
        }
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 0,
                          start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[static_cast<size_t>(i)], 1,
                          start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

} // namespace Engine
