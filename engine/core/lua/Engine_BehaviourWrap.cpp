#include "engine/core/lua/Engine_BehaviourWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/script/LuaRoutine.h"

#include <memory>

namespace Engine {

namespace {

// Starts a routine handed out to scripts (such as the script module's start-up) on this behaviour.
void StartCoroutine(Behaviour* self, std::shared_ptr<LuaRoutine> routine) {
    if (!routine) {
        throw LuaException("StartCoroutine: no routine");
    }
    routine->StartOn(*self);
}

} // namespace

void Engine_BehaviourWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Behaviour, Component>("Behaviour");
    r.Function("StartCoroutine", &LuaFunctionOf<&StartCoroutine>);
    r.Function("StopAllCoroutines", &LuaFunctionOf<&Behaviour::StopAllRoutines>);
    r.Field("enabled");
    r.Var("isActiveAndEnabled", &LuaGetter<&Behaviour::IsActiveAndEnabled>, nullptr);
    r.EndClass();
}

} // namespace Engine
