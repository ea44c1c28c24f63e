/*
 * Publishes the shake monitor to Lua, with its start and stop functions and its three trigger
 * settings, as a subclass of its singleton base.
 */
#include "camera/BrixFramework_ShakeMonitorWrap.h"

#include "camera/ShakeMonitor.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"

void BrixFramework_ShakeMonitorWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using M = BrixFramework::ShakeMonitor;
    r.BeginClass<M, BrixFramework::SingletonManagerBehaviour<M>>("ShakeMonitor");
    // StartShakeMonitor has two C++ overloads under one script name: callback alone, or callback
    // with three settings. The casts are needed to name each overload.
    r.Function("StartShakeMonitor",
               &LuaOverloads<static_cast<void (*)(M::Callback)>(&M::StartShakeMonitor),
                             static_cast<void (*)(M::Callback, float, int, bool)>(&M::StartShakeMonitor)>);
    r.Function("StopShakeMonitor", &LuaFunctionOf<&M::StopShakeMonitor>);
    r.Var("ShakeThreshold", &LuaGetter<&M::ShakeThreshold>, &LuaSetter<&M::ShakeThreshold>);
    r.Var("ThresholdType", &LuaGetter<&M::ThresholdType>, &LuaSetter<&M::ThresholdType>);
    r.Var("TriggerOnlyOnce", &LuaGetter<&M::TriggerOnlyOnce>, &LuaSetter<&M::TriggerOnlyOnce>);
    r.EndClass();
}
