/*
 * Decides when a list running along x needs cells added or dropped at its right end and then at
 * its left. UpdateItems compares the edges of view and content and gives Repeat a step plus a
 * condition to go on.
 */
#include "ui/ScrollRectLoopHorizontal.h"

#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"

using namespace Engine;

void ScrollRectLoopHorizontal::Awake() {
    CheckGridConstraint(static_cast<int>(GridLayoutGroup::Constraint::FixedRowCount), "FixedRowCount");
}

float ScrollRectLoopHorizontal::GetSize(RectTransform& item) {
    const float spacing = contentSpacing();
    GridLayoutGroup* grid = gridLayout();
    // With a grid the cell width counts and the item itself is not measured.
    return spacing + (grid != nullptr ? grid->cellSize.x : LayoutUtility::GetPreferredWidth(item));
}

bool ScrollRectLoopHorizontal::UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) {
    const float viewMin = viewBounds.Min().x, viewMax = viewBounds.Max().x;
    const float contentMin = contentBounds.Min().x, contentMax = contentBounds.Max().x;
    bool changed = false;
    // Between the two limits nothing happens. With contentMax 500 and threshold 100, a viewMax of
    // 520 adds cells, 450 leaves them, and 390 deletes until total reaches 10.
    if (viewMax > contentMax) {
        changed |= Repeat([this] { return NewItemAtEnd(); },
                          [&](float total) { return viewMax > contentMax + total; });
    } else if (viewMax < contentMax - threshold) {
        changed |= Repeat([this] { return DeleteItemAtEnd(); },
                          [&](float total) { return viewMax < contentMax - threshold - total; });
    }
    if (viewMin < contentMin) {
        changed |= Repeat([this] { return NewItemAtStart(); },
                          [&](float total) { return viewMin < contentMin - total; });
    } else if (viewMin > contentMin + threshold) {
        changed |= Repeat([this] { return DeleteItemAtStart(); },
                          [&](float total) { return viewMin > contentMin + threshold + total; });
    }
    return changed;
}
