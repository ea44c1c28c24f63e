/*
 * Derives a root canvas's scale factor from a fixed value, the screen's DPI or its size relative
 * to a reference resolution. Handle stores the result on the canvas and must run before the canvas
 * sizes its rectangle.
 */
#include "engine/ui/canvas/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasUpdateRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ConstantPhysicalSize: {
        float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : fallbackScreenDPI;
        return dpi / defaultSpriteDPI;
    }
    case ScaleMode::ScaleWithScreenSize:
        break;
    }
    float w = screen.x / referenceResolution.x;
    float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(w, h);
    case ScreenMatchMode::Shrink:
        return std::max(w, h);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: at match 0.5, ratios 2 and 0.5 give log2
    // values 1 and -1, average 0 and factor 1, where a plain average would give 1.25.
    float logAverage = std::lerp(std::log2(w), std::log2(h), match);
    return std::exp2(logAverage);
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetGameObject().GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->IsRootCanvas() || canvas->renderMode == RenderMode::WorldSpace) {
        return;
    }
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Without a camera the screen size stays, matching the overlay such a canvas is drawn as.
    if (canvas->renderMode == RenderMode::ScreenSpaceCamera && canvas->worldCamera) {
        screen = canvas->worldCamera->PixelRect().Size();
    }
    canvas->SetScaleFactor(ComputeScaleFactor(screen));
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
    CanvasUpdateRegistry::EnsureScheduled();
}

} // namespace Engine
