/*
 * Publishes CanvasScaler to scripts in two steps: first the class with its fields, then a module
 * of the same name holding its two enums.
 */
#include "engine/ui/lua/Engine_UI_CanvasScalerWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/CanvasScaler.h"

namespace Engine {

void Engine_UI_CanvasScalerWrap::Register(LuaRegistrar& r) {
    using S = CanvasScaler;
    r.BeginClass<S, Behaviour>("CanvasScaler");
    // This field and the next hold values of the two enums registered further down.
    r.Field("uiScaleMode");
    r.Field("screenMatchMode");
    r.Field("scaleFactor");
    r.Field("referenceResolution");
    r.Field("matchWidthOrHeight");
    r.Field("referencePixelsPerUnit");
    r.EndClass();
    // The class is closed before this module opens under the same name, which puts the enums
    // beneath it, as in CanvasScaler.ScaleMode.
    r.BeginModule("CanvasScaler");
    r.BeginEnum<S::ScaleMode>("ScaleMode");
    r.EnumValue("ConstantPixelSize", static_cast<int>(S::ScaleMode::ConstantPixelSize));
    r.EnumValue("ScaleWithScreenSize", static_cast<int>(S::ScaleMode::ScaleWithScreenSize));
    r.EnumValue("ConstantPhysicalSize", static_cast<int>(S::ScaleMode::ConstantPhysicalSize));
    r.EndEnum();
    r.BeginEnum<S::ScreenMatchMode>("ScreenMatchMode");
    r.EnumValue("MatchWidthOrHeight", static_cast<int>(S::ScreenMatchMode::MatchWidthOrHeight));
    r.EnumValue("Expand", static_cast<int>(S::ScreenMatchMode::Expand));
    r.EnumValue("Shrink", static_cast<int>(S::ScreenMatchMode::Shrink));
    r.EndEnum();
    r.EndModule();
}

} // namespace Engine
