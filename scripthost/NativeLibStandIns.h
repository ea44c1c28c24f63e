#pragma once

#include <lua.hpp>

// Stand-ins for the native network-connection and profiler libraries, which this build does not have:
// each registers its module, empty, so that scripts can require it.
class NativeLibStandIns {
public:
    static int luaopen_libconapi(lua_State* L);
    static int luaopen_profiler(lua_State* L);
};
