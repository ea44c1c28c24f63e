#pragma once

#include <lua.hpp>

namespace Engine {

// Reading an event member gives a proxy; `obj.Event + fn` and `obj.Event - fn` build the operation object
// that the event's setter accepts.
class LuaEventOp {
public:
    // Pushes the proxy metatable, then the operation metatable.
    static void CreateMetatables(lua_State* L);
    static void PushProxy(lua_State* L);
    // When the value at `index` is an operation object: pushes its function and returns true for an
    // addition, false for a removal. Otherwise pushes nothing and returns false with `isOp` false.
    static bool ReadOp(lua_State* L, int index, bool& isOp);

private:
    static int Add(lua_State* L);
    static int Sub(lua_State* L);
    static int MakeOp(lua_State* L, bool add);
};

} // namespace Engine
