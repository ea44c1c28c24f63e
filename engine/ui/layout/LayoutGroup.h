/*
 * Serves both sides of layout: as an element it reports stored totals, and as a group it gives
 * derived classes helpers that place children. Calculation fills the per-axis arrays, which the
 * size getters and placement code then read. Axis 0 is width and axis 1 is height throughout.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/canvas/RectChangeListener.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutGroup.h"
#include "engine/ui/layout/RectOffset.h"
#include "engine/ui/text/TextAnchor.h"

#include <vector>

namespace Engine {

class RectTransform;

// Base of the layout groups: the active children it arranges, padding, alignment and the sizes it reports.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup, public RectChangeListener {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // An override must call this before using the children, since it refills their list for the
    // whole rebuild.
    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin[0]; }
    float PreferredWidth() const override { return totalPreferred[0]; }
    float FlexibleWidth() const override { return totalFlexible[0]; }
    float MinHeight() const override { return totalMin[1]; }
    float PreferredHeight() const override { return totalPreferred[1]; }
    float FlexibleHeight() const override { return totalFlexible[1]; }

    // Queues this group's layout; call after changing its settings or its children.
    void SetDirty();
    void OnRectTransformDimensionsChange() override;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    RectTransform& Rect() const;
    // Non-owning pointers, current only as of the last horizontal calculation.
    const std::vector<RectTransform*>& RectChildren() const { return rectChildren; }
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return totalMin[axis]; }
    float TotalPreferred(int axis) const { return totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return totalFlexible[axis]; }
    // 0 for left or top, 0.5 for the middle, 1 for right or bottom.
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    // Passes the child's size delta on as its size, for children whose size the group does not
    // control.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    std::vector<RectTransform*> rectChildren; // gathered at the start of each rebuild
    float totalMin[2]{};
    float totalPreferred[2]{};
    float totalFlexible[2]{};
};

} // namespace Engine
