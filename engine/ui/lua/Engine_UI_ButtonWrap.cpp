/*
 * Publishes Button to scripts as a Selectable that can be pressed from code.
 */
#include "engine/ui/lua/Engine_UI_ButtonWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Button.h"

namespace Engine {

void Engine_UI_ButtonWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<>;
    r.BeginClass<Button, Selectable>("Button");
    r.Function("Press", &LuaFunctionOf<&Button::Press>);
    // The click event carries no arguments; scripts add listeners to it and cannot replace the
    // event itself.
    r.Var("onClick", &LuaGetter<&Event::Of<&Button::onClick>>, nullptr);
    r.EndClass();
}

} // namespace Engine
