#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of the weather system's singleton base.
class BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
