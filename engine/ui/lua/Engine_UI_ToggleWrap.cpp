/*
 * Publishes Toggle to Lua as a class based on Selectable.
 */
#include "engine/ui/lua/Engine_UI_ToggleWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"

namespace Engine {

void Engine_UI_ToggleWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<bool>;
    r.BeginClass<Toggle, Selectable>("Toggle");
    r.Function("SetIsOnWithoutNotify", &LuaFunctionOf<&Toggle::SetIsOnWithoutNotify>);
    // Assigning isOn from a script runs SetIsOn; the WithoutNotify method is bound under its own
    // name.
    r.Var("isOn", &LuaGetter<&Toggle::IsOn>, &LuaSetter<&Toggle::SetIsOn>);
    r.Field("group");
    r.Field("graphic");
    // The event has a bool payload and no setter.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Toggle::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
