/*
 * Publishes LayoutElement to Lua as a class based on Behaviour: SetDirty is bound as a method
 * through its member pointer, and the sizing values are registered by name alone.
 */
#include "engine/ui/lua/Engine_UI_LayoutElementWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {

void Engine_UI_LayoutElementWrap::Register(LuaRegistrar& r) {
    using E = LayoutElement;
    r.BeginClass<E, Behaviour>("LayoutElement");
    r.Function("SetDirty", &LuaFunctionOf<&E::SetDirty>);
    r.Field("ignoreLayout");
    r.Field("minWidth");
    r.Field("minHeight");
    r.Field("preferredWidth");
    r.Field("preferredHeight");
    r.Field("flexibleWidth");
    r.Field("flexibleHeight");
    r.Field("layoutPriority");
    r.EndClass();
}

} // namespace Engine
