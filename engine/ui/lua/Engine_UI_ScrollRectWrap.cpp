/*
 * Publishes ScrollRect to Lua as a class based on Behaviour. Settings are registered by name,
 * while velocity and the scroll positions go through accessor pairs, so a script's assignment runs
 * the setter method and not a bare field write.
 */
#include "engine/ui/lua/Engine_UI_ScrollRectWrap.h"

#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/lua/Engine_Events_UIEventWrap.h"
#include "engine/ui/widgets/ScrollRect.h"
#include "engine/ui/widgets/Scrollbar.h"

namespace Engine {

namespace {

// This free function and the next take the object as their first parameter, a form LuaGetter and
// LuaSetter accept alongside member pointers. Vector2 passes by value, so changing the result does
// not move the content.
Vector2 GetNormalizedPosition(ScrollRect* self) {
    return self->NormalizedPosition();
}
void SetNormalizedPosition(ScrollRect* self, Vector2 value) {
    self->SetNormalizedPosition(value);
}

} // namespace

void Engine_UI_ScrollRectWrap::Register(LuaRegistrar& r) {
    using Event = Engine_Events_UIEventWrap<Vector2>;
    r.BeginClass<ScrollRect, Behaviour>("ScrollRect");
    r.Function("StopMovement", &LuaFunctionOf<&ScrollRect::StopMovement>);
    r.Field("content");
    r.Field("viewport");
    r.Field("horizontal");
    r.Field("vertical");
    r.Field("elasticity");
    r.Field("inertia");
    r.Field("decelerationRate");
    r.Field("scrollSensitivity");
    r.Var("velocity", &LuaGetter<&ScrollRect::Velocity>, &LuaSetter<&ScrollRect::SetVelocity>);
    r.Var("normalizedPosition", &LuaGetter<&GetNormalizedPosition>, &LuaSetter<&SetNormalizedPosition>);
    r.Var("horizontalNormalizedPosition", &LuaGetter<&ScrollRect::HorizontalNormalizedPosition>,
          &LuaSetter<&ScrollRect::SetHorizontalNormalizedPosition>);
    r.Var("verticalNormalizedPosition", &LuaGetter<&ScrollRect::VerticalNormalizedPosition>,
          &LuaSetter<&ScrollRect::SetVerticalNormalizedPosition>);
    r.Field("horizontalScrollbar");
    r.Field("verticalScrollbar");
    // The payload type Vector2 is fixed by the Event alias above. No setter is given for the event
    // itself.
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&ScrollRect::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
