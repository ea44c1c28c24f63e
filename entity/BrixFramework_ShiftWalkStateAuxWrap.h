#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class BrixFramework_ShiftWalkStateAuxWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
