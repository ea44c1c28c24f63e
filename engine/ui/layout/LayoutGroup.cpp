/*
 * Gathers the children a layout group arranges, stores the sizes it reports and turns alignment
 * and padding into positions. The horizontal calculation has to come first in a rebuild, because
 * it refills the child list. Later steps read that list without checking it again.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Engine {

RectTransform& LayoutGroup::Rect() const {
    return RectTransform::Of(GetGameObject());
}

void LayoutGroup::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(Rect());
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // The rebuild resizes groups itself; reacting to that would queue the group again.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) {
        SetDirty();
    }
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren.clear();
    Rect().ForEachChildRect([this](RectTransform& child) {
        if (!child.GetGameObject().ActiveInHierarchy()) {
            return;
        }
        auto* element = child.GetGameObject().GetComponent<LayoutElement>();
        // An ignored child keeps its own rectangle; the flag counts only while its element is
        // enabled.
        if (element != nullptr && element->IsEnabled() && element->ignoreLayout) {
            return;
        }
        rectChildren.push_back(&child);
    });
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin[axis] = min;
    totalPreferred[axis] = preferred;
    totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Takes the anchors as three per row: value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1,
    // so 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    float available = Rect().GetRect().Size()[axis];
    float surplus = available - required;
    // Width 200, padding 10 on each side and content 100 leave 80; centred, the start is 10 + 40 =
    // 50. A negative surplus moves it back instead.
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis]);
}

} // namespace Engine
