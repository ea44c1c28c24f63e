#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of FrameAnimation; registered by LuaBinder.
class FrameAnimationWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
