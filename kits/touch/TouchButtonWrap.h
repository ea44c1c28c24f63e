#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of TouchButton; registered by LuaBinder.
class TouchButtonWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
