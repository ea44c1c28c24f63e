#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

// Sets its root canvas's scale factor from the screen size.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    std::string_view TypeName() const override { return "CanvasScaler"; }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, in between a log-scale blend.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;
    float fallbackScreenDPI = 96;
    float defaultSpriteDPI = 96;

    // The factor this scaler gives for a screen of that size.
    float ComputeScaleFactor(Vector2 screen) const;
    // Applies the factor to the canvas on this object, when it is a root canvas.
    void Handle();

protected:
    void OnEnable() override;
};

} // namespace Engine
