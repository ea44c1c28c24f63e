#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class SceneAnimationMgrWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
