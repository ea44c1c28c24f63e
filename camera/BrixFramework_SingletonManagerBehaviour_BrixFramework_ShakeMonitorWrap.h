#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the shake monitor's singleton base.
class BrixFramework_SingletonManagerBehaviour_BrixFramework_ShakeMonitorWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
