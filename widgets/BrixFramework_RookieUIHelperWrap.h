#pragma once

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class, and the empty "RookieHelper" library; registered by LuaBinder.
class BrixFramework_RookieUIHelperWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
};
