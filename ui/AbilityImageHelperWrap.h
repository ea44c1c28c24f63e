#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of AbilityImageHelper; registered by LuaBinder.
class AbilityImageHelperWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
