#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the area-of-interest system's singleton base.
class BrixFramework_SingletonManagerBehaviour_BrixFramework_AOIWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
