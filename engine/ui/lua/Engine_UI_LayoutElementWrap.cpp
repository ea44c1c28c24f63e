#include "engine/ui/lua/Engine_UI_LayoutElementWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

void Engine_UI_LayoutElementWrap::Register(LuaRegistrar& r) {
    using E = LayoutElement;
    r.BeginClass<E, Behaviour>("LayoutElement");
    r.Function("SetDirty", &LuaFunctionOf<&E::SetDirty>);
    r.Var("ignoreLayout", &LuaGetter<&E::ignoreLayout>, &LuaSetter<&E::ignoreLayout>);
    r.Var("minWidth", &LuaGetter<&E::minWidth>, &LuaSetter<&E::minWidth>);
    r.Var("minHeight", &LuaGetter<&E::minHeight>, &LuaSetter<&E::minHeight>);
    r.Var("preferredWidth", &LuaGetter<&E::preferredWidth>, &LuaSetter<&E::preferredWidth>);
    r.Var("preferredHeight", &LuaGetter<&E::preferredHeight>, &LuaSetter<&E::preferredHeight>);
    r.Var("flexibleWidth", &LuaGetter<&E::flexibleWidth>, &LuaSetter<&E::flexibleWidth>);
    r.Var("flexibleHeight", &LuaGetter<&E::flexibleHeight>, &LuaSetter<&E::flexibleHeight>);
    r.Var("layoutPriority", &LuaGetter<&E::layoutPriority>, &LuaSetter<&E::layoutPriority>);
    r.EndClass();
}

} // namespace Engine
