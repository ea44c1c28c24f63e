/*
 * Publishes LayoutGroup to Lua as a class based on Behaviour.
 */
#include "engine/ui/lua/Engine_UI_LayoutGroupWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

void Engine_UI_LayoutGroupWrap::Register(LuaRegistrar& r) {
    r.BeginClass<LayoutGroup, Behaviour>("LayoutGroup");
    r.Function("SetDirty", &LuaFunctionOf<&LayoutGroup::SetDirty>);
    r.Field("childAlignment");
    // The preferred sizes come from getter methods and have no setter, so scripts are offered them
    // for reading only.
    r.Var("preferredWidth", &LuaGetter<&LayoutGroup::PreferredWidth>, nullptr);
    r.Var("preferredHeight", &LuaGetter<&LayoutGroup::PreferredHeight>, nullptr);
    r.EndClass();
}

} // namespace Engine
