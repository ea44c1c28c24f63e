// Runs the Lua test scripts under lua/: each *_test.lua returns a list of {name, function} cases, and each
// case runs as its own test in a fresh Lua state with both modules available.
#include "engine/script/protobuf/ProtobufModule.h"
#include "engine/script/struct/LuaStruct.h"
#include "support/LuaCases.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>

namespace {

// lud(n): a light userdata with address n. address(v): the address of a light userdata, or of a string's
// bytes, as a number.
int MakePointer(lua_State* L) {
    lua_pushlightuserdata(L, reinterpret_cast<void*>(static_cast<uintptr_t>(luaL_checkinteger(L, 1))));
    return 1;
}

int AddressOf(lua_State* L) {
    const void* address = lua_type(L, 1) == LUA_TSTRING ? lua_tostring(L, 1) : lua_touserdata(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(reinterpret_cast<uintptr_t>(address)));
    return 1;
}

using State = std::unique_ptr<lua_State, decltype(&lua_close)>;

State NewState() {
    State state(luaL_newstate(), &lua_close);
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_struct(L);
    lua_pop(L, 1);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, luaopen_protobuf_c);
    lua_setfield(L, -2, "protobuf.c");
    lua_pop(L, 1);
    lua_pushstring(L, SCRIPT_LUA_DIR "/?.lua");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
    lua_pushstring(L, SCRIPT_PB_DIR);
    lua_setglobal(L, "FIXTURES");
    lua_newtable(L);
    lua_pushcfunction(L, MakePointer);
    lua_setfield(L, -2, "lud");
    lua_pushcfunction(L, AddressOf);
    lua_setfield(L, -2, "address");
    lua_setglobal(L, "testhost");
    return state;
}

class LuaScript : public testing::TestWithParam<LuaCases::Case> {};

TEST_P(LuaScript, Case) {
    State state = NewState();
    LuaCases::Run(state.get(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scripts, LuaScript, testing::ValuesIn(LuaCases::Find(SCRIPT_LUA_DIR, "_test.lua")),
                         LuaCases::TestName);

} // namespace
