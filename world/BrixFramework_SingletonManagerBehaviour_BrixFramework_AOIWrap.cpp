/*
 * Passes AOI to the shared singleton registration template, which gives this instantiation a flat
 * class name of its own.
 */
#include "world/BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap.h"

#include "foundation/SingletonManagerBehaviourWrap.h"
#include "world/AOI.h"

void BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap::Register(Engine::LuaRegistrar& r) {
    BrixFramework::RegisterSingletonManagerBehaviour<BrixFramework::AOI>(
        r, "SingletonManagerBehaviour_BrixFramework_AOI");
}
