#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the trigger system's singleton base.
class BrixFramework_SingletonManagerBehaviour_BrixFramework_TriggerSystemWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
