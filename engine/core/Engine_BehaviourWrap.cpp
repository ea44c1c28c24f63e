/*
 * Binds Behaviour to scripts as a class derived from Component, between BeginClass and EndClass.
 */
#include "engine/core/Engine_BehaviourWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_BehaviourWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Behaviour, Component>("Behaviour");
    r.Function("StopAllCoroutines", &LuaFunctionOf<&Behaviour::StopAllRoutines>);
    r.Var("enabled", &LuaGetter<&Behaviour::IsEnabled>, &LuaSetter<&Behaviour::SetEnabled>);
    // No setter is passed: the value is computed from several states, not stored.
    r.Var("isActiveAndEnabled", &LuaGetter<&Behaviour::IsActiveAndEnabled>, nullptr);
    r.EndClass();
}

} // namespace Engine
