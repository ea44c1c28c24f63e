#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class and of its singleton base; registered by LuaBinder.
class BrixFramework_ShakeMonitorWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
