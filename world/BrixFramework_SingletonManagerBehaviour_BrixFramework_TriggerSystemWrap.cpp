/*
 * Passes TriggerSystem to the shared singleton registration template, under a class name that
 * differs from the one for TriggerSystem itself.
 */
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap.h"

#include "foundation/SingletonManagerBehaviourWrap.h"
#include "world/TriggerSystem.h"

void BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap::Register(
    Engine::LuaRegistrar& r) {
    BrixFramework::RegisterSingletonManagerBehaviour<BrixFramework::TriggerSystem>(
        r, "SingletonManagerBehaviour_BrixFramework_TriggerSystem");
}
