/*
 * Binds AnimationEvent to Lua as a class that scripts can create with no arguments and then fill
 * in. Plain fields bind directly, while the object parameter goes through two helpers.
 */
#include "engine/anim/lua/Engine_AnimationEventWrap.h"

#include "engine/assets/AnimationEvent.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// Converts between the event's stored reference and the raw Object pointer that the binding
// templates take, so that the field can be exposed like the others.
Object* GetObject(AnimationEvent* self) {
    return self->objectReferenceParameter.Get();
}
void SetObject(AnimationEvent* self, Object* value) {
    self->objectReferenceParameter = value;
}

} // namespace

void Engine_AnimationEventWrap::Register(LuaRegistrar& r) {
    using E = AnimationEvent;
    r.BeginClass<E>("AnimationEvent");
    r.Function("New", &LuaNew<E, LuaCtor<>>);
    r.Var("time", &LuaGetter<&E::time>, &LuaSetter<&E::time>);
    r.Var("functionName", &LuaGetter<&E::functionName>, &LuaSetter<&E::functionName>);
    r.Var("stringParameter", &LuaGetter<&E::stringParameter>, &LuaSetter<&E::stringParameter>);
    r.Var("intParameter", &LuaGetter<&E::intParameter>, &LuaSetter<&E::intParameter>);
    r.Var("floatParameter", &LuaGetter<&E::floatParameter>, &LuaSetter<&E::floatParameter>);
    r.Var("objectReferenceParameter", &LuaGetter<&GetObject>, &LuaSetter<&SetObject>);
    r.EndClass();
}

} // namespace Engine
