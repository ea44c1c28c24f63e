/*
 * Plugs size fitting into the layout rebuild: the width and height passes share one per-axis step,
 * while enabling and disabling mark the layout dirty instead of resizing at once.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/canvas/RectChangeListener.h"
#include "engine/ui/layout/ILayoutSelfController.h"

namespace Engine {

// Sizes its own rectangle to the minimum or preferred size its layout elements report.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public RectChangeListener {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    std::string_view TypeName() const override { return "ContentSizeFitter"; }

    // An unconstrained axis is left at whatever size it has, so each axis can be fitted alone.
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void SetDirty();
    void OnRectTransformDimensionsChange() override;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

private:
    void Fit(int axis);
};

} // namespace Engine
