/*
 * Builds and recognizes the small tables behind `obj.Event + fn` and `obj.Event - fn` in scripts.
 * The operators of the proxy's metatable create an operation table, which the event's setter then
 * unpacks through ReadOp. An operation is recognized by the identity of its metatable, so both
 * metatables must be in the registry before a proxy is pushed.
 */
#include "engine/script/LuaEventOp.h"

#include "engine/script/LuaState.h"

namespace Engine {

void LuaEventOp::CreateMetatables(lua_State* L) {
    lua_newtable(L);
    lua_pushcfunction(L, &LuaEventOp::Add);
    lua_setfield(L, -2, "__add");
    lua_pushcfunction(L, &LuaEventOp::Sub);
    lua_setfield(L, -2, "__sub");
    lua_pushstring(L, "event");
    lua_setfield(L, -2, "__name");
    lua_newtable(L);
    lua_pushstring(L, "event operation");
    lua_setfield(L, -2, "__name");
}

void LuaEventOp::PushProxy(lua_State* L) {
    lua_newtable(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).EventProxyMetaRef());
    lua_setmetatable(L, -2);
}

// Only argument 2 is checked: `fn + obj.Event` puts the proxy there and raises a script error.
int LuaEventOp::MakeOp(lua_State* L, bool add) {
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_createtable(L, 0, 2);
    lua_pushboolean(L, add ? 1 : 0);
    lua_setfield(L, -2, "add");
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, "func");
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).EventOpMetaRef());
    lua_setmetatable(L, -2);
    return 1;
}

int LuaEventOp::Add(lua_State* L) {
    return MakeOp(L, true);
}

int LuaEventOp::Sub(lua_State* L) {
    return MakeOp(L, false);
}

bool LuaEventOp::ReadOp(lua_State* L, int index, bool& isOp) {
    isOp = false;
    if (!lua_istable(L, index) || !lua_getmetatable(L, index)) {
        return false;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::From(L).EventOpMetaRef());
    bool same = lua_rawequal(L, -1, -2) != 0;
    // Both metatables go, so that the function pushed last is the one extra value the caller
    // finds.
    lua_pop(L, 2);
    if (!same) {
        return false;
    }
    isOp = true;
    lua_getfield(L, index, "add");
    bool add = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    lua_getfield(L, index, "func");
    return add;
}

} // namespace Engine
