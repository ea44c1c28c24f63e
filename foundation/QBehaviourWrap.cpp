/*
 * Exposes QBehaviour to scripts by handing its methods, properties and events to the registrar.
 * The entries belong to the class opened by BeginClass, so they must all stand between that call
 * and EndClass.
 */
#include "foundation/QBehaviourWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaEvent.h"
#include "engine/script/LuaRegistrar.h"
#include "foundation/QBehaviour.h"

namespace {

// The two free functions give each Delete overload a name of its own, since the address of an
// overloaded method is ambiguous as a template argument. Both still reach the virtual
// Delete(float), so overrides apply.
void Delete(QBehaviour* self) {
    self->Delete();
}
void DeleteAfter(QBehaviour* self, float time) {
    self->Delete(time);
}

} // namespace

void QBehaviourWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<QBehaviour, Behaviour>("QBehaviour");
    r.Function("Delete", &LuaOverloads<&Delete, &DeleteAfter>);
    r.Function("DeleteSelf", &LuaFunctionOf<&QBehaviour::DeleteSelf>);
    // A null last argument means that no setter is supplied.
    r.Var("CachedTransform", &LuaGetter<&QBehaviour::CachedTransform>, nullptr);
    r.Var("CachedGameObject", &LuaGetter<&QBehaviour::CachedGameObject>, nullptr);
    r.Var("TimeScale", &LuaGetter<&QBehaviour::TimeScale>, &LuaSetter<&QBehaviour::SetTimeScale>);
    r.Var("IsDestroyed", &LuaGetter<&QBehaviour::IsDestroyed>, &LuaSetter<&QBehaviour::IsDestroyed>);
    r.Var("IsApplicationQuited", &LuaGetter<&QBehaviour::IsApplicationQuited>, nullptr);
    r.Var("ApplicationQuitEvent", &LuaGetter<&QBehaviour::ApplicationQuitEvent>,
          &LuaSetter<&QBehaviour::ApplicationQuitEvent>);
    r.Event("DestroyEvent", &LuaEventGetter<&QBehaviour::DestroyEvent>,
            &LuaEventSetter<&QBehaviour::DestroyEvent>);
    r.Event("StaticDestroyEvent", &LuaEventGetter<&QBehaviour::StaticDestroyEvent>,
            &LuaEventSetter<&QBehaviour::StaticDestroyEvent>);
    r.EndClass();
}
