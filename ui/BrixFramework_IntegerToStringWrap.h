#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of BrixFramework.IntegerToString; registered by LuaBinder.
class BrixFramework_IntegerToStringWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
