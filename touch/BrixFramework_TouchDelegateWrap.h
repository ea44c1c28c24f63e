#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class BrixFramework_TouchDelegateWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
