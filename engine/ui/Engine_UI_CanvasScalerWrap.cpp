/*
 * Registers CanvasScaler with Lua as a class based on Behaviour, with its scaling settings as
 * readable and writable properties. The accessors are bound to the data members themselves, so an
 * assignment from a script does not pass through a setter method of the component.
 */
#include "engine/ui/Engine_UI_CanvasScalerWrap.h"

#include "engine/render/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/CanvasScaler.h"

namespace Engine {

void Engine_UI_CanvasScalerWrap::Register(LuaRegistrar& r) {
    using S = CanvasScaler;
    r.BeginClass<S, Behaviour>("CanvasScaler");
    r.Var("scaleFactor", &LuaGetter<&S::scaleFactor>, &LuaSetter<&S::scaleFactor>);
    r.Var("referenceResolution", &LuaGetter<&S::referenceResolution>, &LuaSetter<&S::referenceResolution>);
    r.Var("matchWidthOrHeight", &LuaGetter<&S::matchWidthOrHeight>, &LuaSetter<&S::matchWidthOrHeight>);
    r.Var("referencePixelsPerUnit", &LuaGetter<&S::referencePixelsPerUnit>,
          &LuaSetter<&S::referencePixelsPerUnit>);
    r.EndClass();
}

} // namespace Engine
