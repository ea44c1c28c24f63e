#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class CamTrackSplineWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
