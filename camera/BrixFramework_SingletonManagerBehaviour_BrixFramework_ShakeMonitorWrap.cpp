#include "camera/BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap.h"

#include "camera/ShakeMonitor.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

void BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap::Register(
    Engine::LuaRegistrar& r) {
    using namespace Engine;
    using B = BrixFramework::SingletonManagerBehaviour<BrixFramework::ShakeMonitor>;
    r.BeginClass<B, Behaviour>("SingletonManagerBehaviour_BrixFramework_ShakeMonitor");
    r.Var("Instance", &LuaGetter<&B::Instance>, nullptr);
    r.EndClass();
}
