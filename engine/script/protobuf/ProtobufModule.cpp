#include "engine/script/protobuf/ProtobufModule.h"

#include "engine/script/protobuf/ProtobufAnchorWrap.h"
#include "engine/script/protobuf/ProtobufEnvWrap.h"
#include "engine/script/protobuf/ProtobufLua.h"
#include "engine/script/protobuf/ProtobufPatternWrap.h"
#include "engine/script/protobuf/ProtobufReaderWrap.h"
#include "engine/script/protobuf/ProtobufWriterWrap.h"

#include <new>

namespace {

using Engine::ProtobufLua;

// Registry keys of the state's handle box and anchor metatable, shared by every opening of the module.
const char handlesKey = 0;
const char anchorKey = 0;

int CloseHandles(lua_State* L) {
    // Emptied rather than destroyed: anchors collected later in the same close still look at the box.
    if (auto* box = static_cast<ProtobufLua::HandlesBox*>(lua_touserdata(L, 1)))
        box->reset();
    return 0;
}

// Pushes the value stored under `key`, made by `make` the first time.
void PushShared(lua_State* L, const char* key, void (*make)(lua_State*)) {
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    make(L);
    lua_pushlightuserdata(L, const_cast<char*>(key));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

void MakeHandles(lua_State* L) {
    new (lua_newuserdata(L, sizeof(ProtobufLua::HandlesBox)))
        ProtobufLua::HandlesBox(std::make_unique<Engine::ProtobufHandles>());
    // Field keys the module has looked up, kept alive so that their addresses stay theirs.
    lua_newtable(L);
    lua_setfenv(L, -2);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, CloseHandles);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
}

// Expects the handle box on top; leaves the anchor metatable above it.
void MakeAnchorMetatable(lua_State* L) {
    lua_createtable(L, 0, 1);
    lua_pushvalue(L, -2);
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, Engine::ProtobufAnchorWrap::Collect, 2);
    lua_setfield(L, -2, "__gc");
}

} // namespace

extern "C" int luaopen_protobuf_c(lua_State* L) {
    static const luaL_Reg none[] = {{nullptr, nullptr}};
    luaL_openlib(L, "protobuf.c", none, 0);
    PushShared(L, &handlesKey, MakeHandles);
    PushShared(L, &anchorKey, MakeAnchorMetatable);
    for (const luaL_Reg* functions :
         {Engine::ProtobufEnvWrap::functions, Engine::ProtobufAnchorWrap::functions,
          Engine::ProtobufReaderWrap::functions, Engine::ProtobufWriterWrap::functions,
          Engine::ProtobufPatternWrap::functions}) {
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        lua_pushvalue(L, -3);
        luaL_setfuncs(L, functions, 2);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return 1;
}
