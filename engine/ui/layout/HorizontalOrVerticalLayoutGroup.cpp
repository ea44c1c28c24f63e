/*
 * Sizes and places children in a line, treating the axis they run along and the axis across it
 * differently. Calculation folds the children's minimum, preferred and flexible sizes into totals
 * kept by the base class. Setting compares those totals with the rectangle's real size to share
 * out space, so an axis must be calculated before it is set.
 */
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutUtility.h"

#include <algorithm>
#include <cmath>

namespace Engine {

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::SizesOf(RectTransform& child,
                                                                                     int axis) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    ChildSizes s{};
    if (control) {
        s = {LayoutUtility::GetMinSize(child, axis), LayoutUtility::GetPreferredSize(child, axis),
             LayoutUtility::GetFlexibleSize(child, axis)};
    } else {
        // Without size control the current size is both minimum and preferred, so lack of space
        // cannot shrink the slot.
        s = {child.SizeDelta()[axis], child.SizeDelta()[axis], 0};
    }
    if (expand) {
        s.flexible = std::max(s.flexible, 1.0f);
    }
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    auto pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
    // True for the axis the children do not run along: height in a row, width in a column.
    bool acrossRow = isVertical != (axis == 1);
    for (RectTransform* child : RectChildren()) {
        ChildSizes s = SizesOf(*child, axis);
        if (acrossRow) {
            totalMin = std::max(s.min + pad, totalMin);
            totalPreferred = std::max(s.preferred + pad, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + spacing;
            totalPreferred += s.preferred + spacing;
            totalFlexible += s.flexible;
        }
    }
    if (!acrossRow && !RectChildren().empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Rect().GetRect().Size()[axis];
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float alignment = AlignmentOnAxis(axis);
    auto pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    bool acrossRow = isVertical != (axis == 1);
    if (acrossRow) {
        float inner = size - pad;
        for (RectTransform* child : RectChildren()) {
            ChildSizes s = SizesOf(*child, axis);
            // With 80 inside the padding, a child of minimum 20 and preferred 50 gets 50, or all
            // 80 if flexible. When the space is below the minimum, the child gets its minimum and
            // overflows.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? std::max(s.min, size) : s.preferred);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float inCell = (required - child->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(*child, axis, start + inCell);
            }
        }
        return;
    }
    auto pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0;
    float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0) {
            // Nothing can grow, so the whole line is aligned instead; padding is removed because
            // StartOffset adds it back.
            pos = StartOffset(axis, TotalPreferred(axis) - pad);
        } else {
            // Surplus 60 over a flexible total of 3 gives 20 per unit, so a child with flexible 2
            // gains 40.
            flexibleMultiplier = surplus / TotalFlexible(axis);
        }
    }
    float minToPreferred = 0;
    if (TotalMin(axis) != TotalPreferred(axis)) {
        // Minimum 100, preferred 200 and size 150 give 0.5, halfway for each child; the test above
        // avoids dividing by zero.
        minToPreferred =
            std::clamp((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)), 0.0f, 1.0f);
    }
    for (RectTransform* child : RectChildren()) {
        ChildSizes s = SizesOf(*child, axis);
        float childSize = std::lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The child keeps its size and is aligned within its slot: slot 80, child 50 and
            // alignment 0.5 shift it by 15.
            float inCell = (childSize - child->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        pos += childSize + spacing;
    }
}

} // namespace Engine
