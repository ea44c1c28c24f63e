/*
 * Publishes Slider to Lua as a class based on Selectable. Range settings are registered by name,
 * while value and normalizedValue go through methods for both reading and writing.
 */
#include "engine/ui/lua/Engine_UI_SliderWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Slider.h"

namespace Engine {

void Engine_UI_SliderWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<float>;
    r.BeginClass<Slider, Selectable>("Slider");
    r.Function("SetValueWithoutNotify", &LuaFunctionOf<&Slider::SetValueWithoutNotify>);
    r.Var("value", &LuaGetter<&Slider::Value>, &LuaSetter<&Slider::SetValue>);
    r.Field("minValue");
    r.Field("maxValue");
    r.Field("wholeNumbers");
    r.Var("normalizedValue", &LuaGetter<&Slider::NormalizedValue>, &LuaSetter<&Slider::SetNormalizedValue>);
    r.Field("fillRect");
    r.Field("handleRect");
    // The event carries a float and gets no setter, so scripts work with the existing event
    // object.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Slider::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
