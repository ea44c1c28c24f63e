/*
 * Publishes the singleton base of the shake monitor to Lua by passing its script name to the
 * shared registration template.
 */
#include "camera/BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap.h"

#include "camera/ShakeMonitor.h"
#include "foundation/SingletonManagerBehaviourWrap.h"

void BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap::Register(
    Engine::LuaRegistrar& r) {
    BrixFramework::RegisterSingletonManagerBehaviour<BrixFramework::ShakeMonitor>(
        r, "SingletonManagerBehaviour_BrixFramework_ShakeMonitor");
}
