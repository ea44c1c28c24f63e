/*
 * Gives scripts the button's two events and its pressed state. All three have a null setter, so a
 * script can reach the events but cannot assign them or the state.
 */
#include "kits/touch/TouchButtonWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "kits/touch/TouchButton.h"

void TouchButtonWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Event = Engine_Events_UIEventWrap<>;
    r.BeginClass<TouchButton, Behaviour>("TouchButton");
    r.Var("onDown", &LuaGetter<&Event::Of<&TouchButton::onDown>>, nullptr);
    r.Var("onUp", &LuaGetter<&Event::Of<&TouchButton::onUp>>, nullptr);
    r.Var("IsPressed", &LuaGetter<&TouchButton::IsPressed>, nullptr);
    r.EndClass();
}
