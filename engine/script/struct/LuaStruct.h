#pragma once

#include <lua.hpp>

// Opens the structure-packing module "struct": registers pack, unpack and size as package.loaded["struct"]
// and as the global struct, and returns the table.
extern "C" int luaopen_struct(lua_State* L);

namespace Engine {

// struct.pack, struct.unpack and struct.size: binary layouts described by a format string.
class LuaStruct {
public:
    static int Pack(lua_State* L);
    static int Unpack(lua_State* L);
    static int Size(lua_State* L);
};

} // namespace Engine
