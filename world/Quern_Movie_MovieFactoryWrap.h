#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class Quern_Movie_MovieFactoryWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
