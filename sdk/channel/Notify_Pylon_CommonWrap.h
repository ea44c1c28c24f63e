#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class Notify_Pylon_CommonWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
