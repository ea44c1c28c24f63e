#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of Kits::ObjectPool; registered by LuaBinder.
class ObjectPoolWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
