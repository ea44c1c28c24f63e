/*
 * Exposes the input watcher to scripts as a static library, called without an instance: two
 * functions to control it and two variables for its settings.
 */
#include "ui/BrixFramework_WatcherSystemWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "ui/WatcherSystem.h"

void BrixFramework_WatcherSystemWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::WatcherSystem;
    r.BeginStaticLib("WatcherSystem");
    r.Function("SetInputWatcherEnable", &LuaFunctionOf<&WatcherSystem::SetInputWatcherEnable>);
    r.Function("SetInputStateChanged", &LuaFunctionOf<&WatcherSystem::SetInputStateChanged>);
    // With both a getter and a setter, scripts can read and assign this variable and the next.
    r.Var("HubSortInternal", &LuaGetter<&WatcherSystem::HubSortInternal>,
          &LuaSetter<&WatcherSystem::HubSortInternal>);
    r.Var("InputWatcherDuration", &LuaGetter<&WatcherSystem::InputWatcherDuration>,
          &LuaSetter<&WatcherSystem::InputWatcherDuration>);
    r.EndStaticLib();
}
