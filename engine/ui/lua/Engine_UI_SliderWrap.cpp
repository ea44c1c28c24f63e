#include "engine/ui/lua/Engine_UI_SliderWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/Slider.h"

namespace Engine {

namespace {

RectTransform* GetFillRect(Slider* self) {
    return self->fillRect.Get();
}
void SetFillRect(Slider* self, RectTransform* rect) {
    self->fillRect = rect;
}
RectTransform* GetHandleRect(Slider* self) {
    return self->handleRect.Get();
}
void SetHandleRect(Slider* self, RectTransform* rect) {
    self->handleRect = rect;
}

} // namespace

void Engine_UI_SliderWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<float>;
    r.BeginClass<Slider, Selectable>("Slider");
    r.Function("SetValueWithoutNotify", &LuaFunctionOf<&Slider::SetValueWithoutNotify>);
    r.Var("value", &LuaGetter<&Slider::Value>, &LuaSetter<&Slider::SetValue>);
    r.Var("minValue", &LuaGetter<&Slider::MinValue>, &LuaSetter<&Slider::SetMinValue>);
    r.Var("maxValue", &LuaGetter<&Slider::MaxValue>, &LuaSetter<&Slider::SetMaxValue>);
    r.Var("wholeNumbers", &LuaGetter<&Slider::WholeNumbers>, &LuaSetter<&Slider::SetWholeNumbers>);
    r.Var("normalizedValue", &LuaGetter<&Slider::NormalizedValue>, &LuaSetter<&Slider::SetNormalizedValue>);
    r.Var("fillRect", &LuaGetter<&GetFillRect>, &LuaSetter<&SetFillRect>);
    r.Var("handleRect", &LuaGetter<&GetHandleRect>, &LuaSetter<&SetHandleRect>);
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&Slider::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
