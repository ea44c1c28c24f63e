#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of BrixFramework.TweenInf; registered by LuaBinder.
class BrixFramework_TweenInfWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
