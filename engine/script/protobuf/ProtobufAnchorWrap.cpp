/*
 * Lets scripts create an anchor userdata, list patterns and readers in it, and have them retired
 * when the collector takes it. An anchor is recognised by the metatable kept in an upvalue, so
 * these functions and Collect must be registered as closures with that upvalue in place.
 */
#include "engine/script/protobuf/ProtobufAnchorWrap.h"

#include "engine/script/protobuf/ProtobufAnchor.h"
#include "engine/script/protobuf/ProtobufLua.h"

#include <new>

namespace Engine {

namespace {

ProtobufAnchor* ToAnchor(lua_State* L, int arg) {
    // lua_getmetatable pushes nothing when there is no metatable, so this exit has nothing to pop.
    if (lua_type(L, arg) != LUA_TUSERDATA || !lua_getmetatable(L, arg))
        return nullptr;
    bool isAnchor = lua_rawequal(L, -1, lua_upvalueindex(ProtobufLua::anchorUpvalue));
    lua_pop(L, 1);
    return isAnchor ? static_cast<ProtobufAnchor*>(lua_touserdata(L, arg)) : nullptr;
}

ProtobufAnchor& CheckAnchor(lua_State* L) {
    ProtobufAnchor* anchor = ToAnchor(L, 1);
    if (!anchor)
        ProtobufLua::RaiseNil(L, 1);
    return *anchor;
}

int NewAnchor(lua_State* L) {
    const void* env = nullptr;
    if (!lua_isnoneornil(L, 1))
        env = &ProtobufLua::Check<ProtobufEnv>(L, 1);
    // The anchor is built before it gets its metatable, so __gc can't meet raw memory.
    new (lua_newuserdata(L, sizeof(ProtobufAnchor))) ProtobufAnchor(env);
    lua_pushvalue(L, lua_upvalueindex(ProtobufLua::anchorUpvalue));
    lua_setmetatable(L, -2);
    return 1;
}

int AddPattern(lua_State* L) {
    ProtobufAnchor& anchor = CheckAnchor(L);
    anchor.Add(ProtobufHandles::Kind::Pattern, &ProtobufLua::Check<ProtobufPattern>(L, 2));
    return 0;
}

int AddReader(lua_State* L) {
    ProtobufAnchor& anchor = CheckAnchor(L);
    anchor.Add(ProtobufHandles::Kind::Reader, &ProtobufLua::Check<ProtobufReader>(L, 2));
    return 0;
}

} // namespace

const luaL_Reg ProtobufAnchorWrap::functions[] = {
    {"_gc", NewAnchor},
    {"_add_pattern", AddPattern},
    {"_add_rmessage", AddReader},
    {nullptr, nullptr},
};

int ProtobufAnchorWrap::Collect(lua_State* L) {
    // Unlike the script functions, this ignores a value that isn't an anchor.
    if (ProtobufAnchor* anchor = ToAnchor(L, 1))
        anchor->Release(ProtobufLua::Handles(L));
    return 0;
}

} // namespace Engine
