/*
 * Publishes Graphic, the base that Image is registered on, to scripts. The dirty calls are exposed
 * one by one, so a script can mark only vertices, material or layout.
 */
#include "engine/ui/lua/Engine_UI_GraphicWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/canvas/RectTransform.h"

namespace Engine {

void Engine_UI_GraphicWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Graphic, Behaviour>("Graphic");
    r.Function("SetAllDirty", &LuaFunctionOf<&Graphic::SetAllDirty>);
    r.Function("SetVerticesDirty", &LuaFunctionOf<&Graphic::SetVerticesDirty>);
    r.Function("SetMaterialDirty", &LuaFunctionOf<&Graphic::SetMaterialDirty>);
    r.Function("SetLayoutDirty", &LuaFunctionOf<&Graphic::SetLayoutDirty>);
    // Material goes through its accessors, unlike the fields below, which are bound by name.
    r.Var("material", &LuaGetter<&Graphic::GetMaterial>, &LuaSetter<&Graphic::SetMaterial>);
    r.Field("color");
    r.Field("raycastTarget");
    r.Field("maskable");
    // Neither the transform nor the canvas can be assigned through these properties.
    r.Var("rectTransform", &LuaGetter<&Graphic::GetRectTransform>, nullptr);
    r.Var("canvas", &LuaGetter<&Graphic::GetCanvas>, nullptr);
    r.EndClass();
}

} // namespace Engine
