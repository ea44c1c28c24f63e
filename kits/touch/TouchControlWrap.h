#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of TouchControl; registered by LuaBinder.
class TouchControlWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
