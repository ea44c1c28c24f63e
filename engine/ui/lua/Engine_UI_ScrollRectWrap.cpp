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

RectTransform* GetContent(ScrollRect* self) {
    return self->content.Get();
}
void SetContent(ScrollRect* self, RectTransform* rect) {
    self->content = rect;
}
RectTransform* GetViewport(ScrollRect* self) {
    return self->viewport.Get();
}
void SetViewport(ScrollRect* self, RectTransform* rect) {
    self->viewport = rect;
}
Scrollbar* GetHorizontalScrollbar(ScrollRect* self) {
    return self->HorizontalScrollbar().Get();
}
Scrollbar* GetVerticalScrollbar(ScrollRect* self) {
    return self->VerticalScrollbar().Get();
}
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
    r.Var("content", &LuaGetter<&GetContent>, &LuaSetter<&SetContent>);
    r.Var("viewport", &LuaGetter<&GetViewport>, &LuaSetter<&SetViewport>);
    r.Var("horizontal", &LuaGetter<&ScrollRect::horizontal>, &LuaSetter<&ScrollRect::horizontal>);
    r.Var("vertical", &LuaGetter<&ScrollRect::vertical>, &LuaSetter<&ScrollRect::vertical>);
    r.Var("elasticity", &LuaGetter<&ScrollRect::elasticity>, &LuaSetter<&ScrollRect::elasticity>);
    r.Var("inertia", &LuaGetter<&ScrollRect::inertia>, &LuaSetter<&ScrollRect::inertia>);
    r.Var("decelerationRate", &LuaGetter<&ScrollRect::decelerationRate>,
          &LuaSetter<&ScrollRect::decelerationRate>);
    r.Var("scrollSensitivity", &LuaGetter<&ScrollRect::scrollSensitivity>,
          &LuaSetter<&ScrollRect::scrollSensitivity>);
    r.Var("velocity", &LuaGetter<&ScrollRect::Velocity>, &LuaSetter<&ScrollRect::SetVelocity>);
    r.Var("normalizedPosition", &LuaGetter<&GetNormalizedPosition>, &LuaSetter<&SetNormalizedPosition>);
    r.Var("horizontalNormalizedPosition", &LuaGetter<&ScrollRect::HorizontalNormalizedPosition>,
          &LuaSetter<&ScrollRect::SetHorizontalNormalizedPosition>);
    r.Var("verticalNormalizedPosition", &LuaGetter<&ScrollRect::VerticalNormalizedPosition>,
          &LuaSetter<&ScrollRect::SetVerticalNormalizedPosition>);
    r.Var("horizontalScrollbar", &LuaGetter<&GetHorizontalScrollbar>,
          &LuaSetter<&ScrollRect::SetHorizontalScrollbar>);
    r.Var("verticalScrollbar", &LuaGetter<&GetVerticalScrollbar>,
          &LuaSetter<&ScrollRect::SetVerticalScrollbar>);
    r.Var("onValueChanged", &LuaGetter<&Event::Of<&ScrollRect::onValueChanged>>, nullptr);
    r.EndClass();
}

} // namespace Engine
