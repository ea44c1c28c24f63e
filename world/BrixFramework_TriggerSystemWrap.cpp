/*
 * Publishes the trigger system to Lua on top of its singleton base class. Most entries bind
 * straight to TriggerSystem, while small local functions stand in where a plain function address
 * with a fixed signature is wanted. Constants go through getters as well, so Lua and C++ share one
 * definition of each value.
 */
#include "world/BrixFramework_TriggerSystemWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "world/TriggerSystem.h"

namespace {

using BrixFramework::TriggerSystem;

// Fixes the exact argument list that scripts must pass. Nothing is returned, so a script has to
// keep the id it supplied in order to remove the trigger later.
void AddCircleTrigger(int id, float centerX, float centerY, float radius) {
    TriggerSystem::AddCircleTrigger(id, centerX, centerY, radius);
}
void AddBox2DTrigger(int id, float centerX, float centerY, float width, float height, float angle) {
    TriggerSystem::AddBox2DTrigger(id, centerX, centerY, width, height, angle);
}
int InvalidTriggerId() {
    return TriggerSystem::INVALID_TRIGGER_ID;
}
int TriggerTypeCircle() {
    return TriggerSystem::TRIGGER_TYPE_CIRCLE;
}
int TriggerTypeBox2D() {
    return TriggerSystem::TRIGGER_TYPE_BOX_2D;
}

} // namespace

void BrixFramework_TriggerSystemWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<TriggerSystem, BrixFramework::SingletonManagerBehaviour<TriggerSystem>>("TriggerSystem");
    // A null setter leaves scripts with a getter only; the three constants below do the same.
    r.Var("Instance", &LuaGetter<&TriggerSystem::Instance>, nullptr);
    r.Function("SetPlayer", &LuaFunctionOf<&TriggerSystem::SetPlayer>);
    // Scripts use the short name, but the call goes to SetEnabledStatic.
    r.Function("SetEnabled", &LuaFunctionOf<&TriggerSystem::SetEnabledStatic>);
    r.Function("SetCallback", &LuaFunctionOf<&TriggerSystem::SetCallback>);
    r.Function("AddCircleTrigger", &LuaFunctionOf<&AddCircleTrigger>);
    r.Function("AddBox2DTrigger", &LuaFunctionOf<&AddBox2DTrigger>);
    r.Function("RemoveTrigger", &LuaFunctionOf<&TriggerSystem::RemoveTrigger>);
    r.Function("ClearAllTriggers", &LuaFunctionOf<&TriggerSystem::ClearAllTriggers>);
    r.Function("Test", &LuaFunctionOf<&TriggerSystem::Test>);
    r.Var("INVALID_TRIGGER_ID", &LuaGetter<&InvalidTriggerId>, nullptr);
    r.Var("TRIGGER_TYPE_CIRCLE", &LuaGetter<&TriggerTypeCircle>, nullptr);
    r.Var("TRIGGER_TYPE_BOX_2D", &LuaGetter<&TriggerTypeBox2D>, nullptr);
    r.EndClass();
}
