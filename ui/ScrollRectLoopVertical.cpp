/*
 * Decides when a list running along y needs cells added or dropped, first at its lower end and
 * then at its upper one. The steps and conditions go to Repeat, and the result tells whether
 * either end changed.
 */
#include "ui/ScrollRectLoopVertical.h"

#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"

using namespace Engine;

void ScrollRectLoopVertical::Awake() {
    CheckGridConstraint(static_cast<int>(GridLayoutGroup::Constraint::FixedColumnCount), "FixedColumnCount");
}

float ScrollRectLoopVertical::GetSize(RectTransform& item) {
    const float spacing = contentSpacing();
    GridLayoutGroup* grid = gridLayout();
    return spacing + (grid != nullptr ? grid->cellSize.y : LayoutUtility::GetPreferredHeight(item));
}

bool ScrollRectLoopVertical::UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) {
    const float viewMin = viewBounds.Min().y, viewMax = viewBounds.Max().y;
    const float contentMin = contentBounds.Min().y, contentMax = contentBounds.Max().y;
    bool changed = false;
    // The end of the list is its lowest y, so the minimum edges drive the end cells and the
    // maximum edges the start cells.
    if (viewMin < contentMin) {
        changed |= Repeat([this] { return NewItemAtEnd(); },
                          [&](float total) { return viewMin < contentMin - total; });
    } else if (viewMin > contentMin + threshold) {
        changed |= Repeat([this] { return DeleteItemAtEnd(); },
                          [&](float total) { return viewMin > contentMin + threshold + total; });
    }
    // The top edge tolerates a hair before it adds lines.
    if (viewMax > contentMax + floatThreshold) {
        // The slack counts only for entering this branch: once adding begins, total must cover the
        // whole gap between viewMax and contentMax.
        changed |= Repeat([this] { return NewItemAtStart(); },
                          [&](float total) { return viewMax > contentMax + total; });
    } else if (viewMax < contentMax - threshold) {
        changed |= Repeat([this] { return DeleteItemAtStart(); },
                          [&](float total) { return viewMax < contentMax - threshold - total; });
    }
    return changed;
}
