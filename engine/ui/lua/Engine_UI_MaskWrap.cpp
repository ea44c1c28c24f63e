/*
 * Publishes Mask to Lua as a class based on Behaviour, with its graphic read through GetGraphic
 * and given no setter.
 */
#include "engine/ui/lua/Engine_UI_MaskWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/Mask.h"

namespace Engine {

void Engine_UI_MaskWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Mask, Behaviour>("Mask");
    r.Function("MaskEnabled", &LuaFunctionOf<&Mask::MaskEnabled>);
    r.Field("showMaskGraphic");
    r.Var("graphic", &LuaGetter<&Mask::GetGraphic>, nullptr);
    r.EndClass();
}

} // namespace Engine
