/*
 * Publishes Scrollbar to Lua as a class based on Selectable.
 */
#include "engine/ui/lua/Engine_UI_ScrollbarWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Scrollbar.h"

namespace Engine {

void Engine_UI_ScrollbarWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<float>;
    r.BeginClass<Scrollbar, Selectable>("Scrollbar");
    r.Function("SetValueWithoutNotify", &LuaFunctionOf<&Scrollbar::SetValueWithoutNotify>);
    // Assigning value from a script runs Scrollbar::SetValue; SetValueWithoutNotify is bound
    // separately as a method.
    r.Var("value", &LuaGetter<&Scrollbar::Value>, &LuaSetter<&Scrollbar::SetValue>);
    r.Field("size");
    r.Field("numberOfSteps");
    r.Field("handleRect");
    // Event::Of wraps the event with a float payload, and no setter is given.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Scrollbar::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
