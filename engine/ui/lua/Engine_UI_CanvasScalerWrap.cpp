#include "engine/ui/lua/Engine_UI_CanvasScalerWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/CanvasScaler.h"

namespace Engine {

void Engine_UI_CanvasScalerWrap::Register(LuaRegistrar& r) {
    using S = CanvasScaler;
    r.BeginClass<S, Behaviour>("CanvasScaler");
    r.Var("uiScaleMode", &LuaGetter<&S::uiScaleMode>, &LuaSetter<&S::uiScaleMode>);
    r.Var("screenMatchMode", &LuaGetter<&S::screenMatchMode>, &LuaSetter<&S::screenMatchMode>);
    r.Var("scaleFactor", &LuaGetter<&S::scaleFactor>, &LuaSetter<&S::scaleFactor>);
    r.Var("referenceResolution", &LuaGetter<&S::referenceResolution>, &LuaSetter<&S::referenceResolution>);
    r.Var("matchWidthOrHeight", &LuaGetter<&S::matchWidthOrHeight>, &LuaSetter<&S::matchWidthOrHeight>);
    r.Var("referencePixelsPerUnit", &LuaGetter<&S::referencePixelsPerUnit>,
          &LuaSetter<&S::referencePixelsPerUnit>);
    r.EndClass();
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
