#pragma once

#include <lua.hpp>
#include <typeinfo>

namespace Engine {
class LuaRegistrar;
}

// Script surface of its class; registered by LuaBinder.
class RillSDK_HttpUtilsWrap {
public:
    static void Register(Engine::LuaRegistrar& r);
    // A delegate constructor for the request callback types: (fn) or (fn, self) in, a script function out
    // that stands for the delegate (a delegate parameter turns it back into one).
    static int ConstructCallback(lua_State* L, const std::type_info& delegateType);
};
