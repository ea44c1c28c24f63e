#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of BrixFramework.WatcherSystem; registered by LuaBinder.
class BrixFramework_WatcherSystemWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
