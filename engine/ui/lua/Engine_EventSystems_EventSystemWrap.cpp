/*
 * Publishes EventSystem to scripts, with small free functions standing between the binding and
 * some of its methods. The current system and the selection are properties without a setter; the
 * selection is changed through SetSelectedGameObject.
 */
#include "engine/ui/lua/Engine_EventSystems_EventSystemWrap.h"

#include "engine/core/GameObject.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/events/EventSystem.h"

namespace Engine {

namespace {

void SetSelectedGameObject(EventSystem* self, GameObject* go) {
    self->SetSelectedGameObject(go);
}
// The forms with and without a pointer id are separate functions because a member pointer carries
// no default arguments and cannot name one overload by itself.
bool IsPointerOverAny(EventSystem* self) {
    return self->IsPointerOverGameObject();
}
bool IsPointerOver(EventSystem* self, int pointerId) {
    return self->IsPointerOverGameObject(pointerId);
}

} // namespace

void Engine_EventSystems_EventSystemWrap::Register(LuaRegistrar& r) {
    r.BeginClass<EventSystem, Behaviour>("EventSystem");
    r.Function("SetSelectedGameObject", &LuaFunctionOf<&SetSelectedGameObject>);
    // One script name serves both forms, told apart by whether a pointer id is passed.
    r.Function("IsPointerOverGameObject", &LuaOverloads<&IsPointerOverAny, &IsPointerOver>);
    r.Var("current", &LuaGetter<&EventSystem::Current>, nullptr);
    r.Var("currentSelectedGameObject", &LuaGetter<&EventSystem::CurrentSelectedGameObject>, nullptr);
    r.Var("alreadySelecting", &LuaGetter<&EventSystem::AlreadySelecting>, nullptr);
    r.Var("pixelDragThreshold", &LuaGetter<&EventSystem::pixelDragThreshold>,
          &LuaSetter<&EventSystem::pixelDragThreshold>);
    r.Var("sendNavigationEvents", &LuaGetter<&EventSystem::sendNavigationEvents>,
          &LuaSetter<&EventSystem::sendNavigationEvents>);
    r.EndClass();
}

} // namespace Engine
