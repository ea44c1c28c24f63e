#pragma once

#include <lua.hpp>

namespace Engine {

// Script functions of the GC anchor: `_gc`, `_add_pattern`, `_add_rmessage`.
class ProtobufAnchorWrap {
public:
    static const luaL_Reg functions[];
    // The anchor metatable's __gc.
    static int Collect(lua_State* L);
};

} // namespace Engine
