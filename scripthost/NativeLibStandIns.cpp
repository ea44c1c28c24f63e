/*
 * Registers each library name with an empty function list, so that requiring it yields a table
 * without functions.
 */
#include "scripthost/NativeLibStandIns.h"

namespace {

const luaL_Reg noFunctions[] = {{nullptr, nullptr}};

} // namespace

int NativeLibStandIns::luaopen_libconapi(lua_State* L) {
    luaL_register(L, "libconapi", noFunctions);
    return 1;
}

int NativeLibStandIns::luaopen_profiler(lua_State* L) {
    luaL_register(L, "profiler", noFunctions);
    return 1;
}
