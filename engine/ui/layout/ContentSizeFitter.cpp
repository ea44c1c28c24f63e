/*
 * Resizes an object's own rectangle, one axis per layout pass, from the sizes its layout elements
 * report; enabling, disabling or outside resizing asks for the rebuild that runs those passes.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

void ContentSizeFitter::SetDirty() {
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Of(GetGameObject()));
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    // Fit itself changes the rectangle, so reacting during a rebuild would request another one
    // from its own result.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) {
        SetDirty();
    }
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform& rt = RectTransform::Of(GetGameObject());
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                          : LayoutUtility::GetPreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

} // namespace Engine
