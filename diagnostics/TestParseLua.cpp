/*
 * Loads a data file, gathers references to the tables nested in its first result and then reads
 * through each of them. Start runs Collect before Walk, and a result that is not a table ends it
 * early.
 */
#include "diagnostics/TestParseLua.h"

#include "engine/script/LuaState.h"
#include "scripthost/LuaModule.h"

#include <lua.hpp>

void TestParseLua::Start() {
    module = std::make_shared<Quernkit::LuaModule>();
    Quernkit::LuaModule::Instance = module;
    module->PreInit(false);
    const auto results = module->DoFile(DataFile);
    const Engine::LuaRef* ref = results.empty() ? nullptr : results[0].AsRef();
    lua_State* L = module->State()->L();
    if (ref == nullptr) {
        return;
    }
    ref->Push(L);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    const Engine::LuaTable top(L, -1);
    lua_pop(L, 1);
    Collect(top);
    Walk();
}

void TestParseLua::Collect(const Engine::LuaTable& table) {
    lua_State* L = table.State();
    std::vector<Engine::LuaTable> children;
    table.Push(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        if (lua_istable(L, -1)) {
            children.emplace_back(L, -1);
            ltList.emplace_back(L, -1);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Children are visited after the iteration has ended and the stack is back to its old height,
    // so nesting depth does not pile up entries on the Lua stack.
    for (const Engine::LuaTable& child : children) {
        Collect(child);
    }
}

void TestParseLua::Walk() {
    for (Engine::LuaTable& table : ltList) {
        lua_State* L = table.State();
        if (L == nullptr) {
            continue;
        }
        // The dictionary view: every entry's value read once.
        table.Push(L);
        // The reference can go already, since the copy on the stack keeps the table alive until
        // the final pop.
        table.Release();
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
    }
}
