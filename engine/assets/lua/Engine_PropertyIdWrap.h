/*
 * Converts shader properties between Lua and C++. Check takes a number as an id and a string as a
 * name; Push returns the numeric id, so a name does not come back as a name.
 */
#pragma once

#include "engine/assets/PropertyId.h"
#include "engine/script/LuaStack.h"

namespace Engine {

// A shader property crosses as its name or its id.
template <> struct LuaType<PropertyId> {
    static bool Test(lua_State* L, int i) {
        // lua_type does not convert, so "7" is a name and 7 an id.
        return lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER;
    }
    static PropertyId Check(lua_State* L, int i) {
        if (lua_type(L, i) == LUA_TNUMBER) {
            return PropertyId(LuaType<int>::Check(L, i));
        }
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "string");
        }
        return PropertyId(LuaType<std::string_view>::Check(L, i));
    }
    static void Push(lua_State* L, PropertyId id) { lua_pushinteger(L, id.value); }
};

} // namespace Engine
