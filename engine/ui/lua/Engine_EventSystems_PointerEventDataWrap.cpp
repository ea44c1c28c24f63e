/*
 * Publishes PointerEventData to scripts, including a factory for making new ones. Positions, click
 * data and the drag flag can be read and written, while the object references, the button and the
 * used flag are registered without setters.
 */
#include "engine/ui/lua/Engine_EventSystems_PointerEventDataWrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/PointerEventData.h"

#include <memory>

namespace Engine {

namespace {

using P = PointerEventData;

// The event system argument is part of the script signature but is not used: the new data starts
// with its default values, owned by the returned shared pointer.
std::shared_ptr<P> Create(EventSystem*) {
    return std::make_shared<P>();
}
// The event data holds its objects in handles; this getter and the three after it resolve the
// handle on each read, so scripts get the object itself.
GameObject* GetPointerEnter(P* self) {
    return self->pointerEnter.Get();
}
GameObject* GetPointerPress(P* self) {
    return self->pointerPress.Get();
}
GameObject* GetPointerDrag(P* self) {
    return self->pointerDrag.Get();
}
GameObject* GetLastPress(P* self) {
    return self->lastPress.Get();
}
// Scripts see the button as the integer value of its enumerator.
int GetButton(P* self) {
    return static_cast<int>(self->button);
}

} // namespace

void Engine_EventSystems_PointerEventDataWrap::Register(LuaRegistrar& r) {
    r.BeginClass<P>("PointerEventData");
    // Registered as New, so a script creates event data by passing an event system.
    r.Function("New", &LuaFactories<&Create>);
    r.Function("Use", &LuaFunctionOf<&P::Use>);
    r.Function("IsPointerMoving", &LuaFunctionOf<&P::IsPointerMoving>);
    r.Var("pointerId", &LuaGetter<&P::pointerId>, &LuaSetter<&P::pointerId>);
    r.Var("position", &LuaGetter<&P::position>, &LuaSetter<&P::position>);
    r.Var("delta", &LuaGetter<&P::delta>, &LuaSetter<&P::delta>);
    r.Var("pressPosition", &LuaGetter<&P::pressPosition>, &LuaSetter<&P::pressPosition>);
    r.Var("scrollDelta", &LuaGetter<&P::scrollDelta>, &LuaSetter<&P::scrollDelta>);
    r.Var("clickTime", &LuaGetter<&P::clickTime>, &LuaSetter<&P::clickTime>);
    r.Var("clickCount", &LuaGetter<&P::clickCount>, &LuaSetter<&P::clickCount>);
    r.Var("dragging", &LuaGetter<&P::dragging>, &LuaSetter<&P::dragging>);
    r.Var("used", &LuaGetter<&P::used>, nullptr);
    r.Var("button", &LuaGetter<&GetButton>, nullptr);
    r.Var("pointerEnter", &LuaGetter<&GetPointerEnter>, nullptr);
    r.Var("pointerPress", &LuaGetter<&GetPointerPress>, nullptr);
    r.Var("pointerDrag", &LuaGetter<&GetPointerDrag>, nullptr);
    r.Var("lastPress", &LuaGetter<&GetLastPress>, nullptr);
    r.EndClass();
}

} // namespace Engine
