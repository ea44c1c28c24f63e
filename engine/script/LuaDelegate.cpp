/*
 * Maps a script function and optional self table to one shared delegate through two table levels:
 * a registry record gives each function an entry, and the entry maps the table to an integer id
 * that LuaState resolves. Obtain tries Find first and, on a miss, creates the delegate and writes
 * its id into the entry. Both leave the Lua stack at its original height.
 */
#include "engine/script/LuaDelegate.h"

#include "engine/script/LuaState.h"

namespace Engine {

void LuaDelegate::ReleaseLater() {
    func.ReleaseLater();
    self.ReleaseLater();
}

namespace {

// Pushes the record entry table of the function at `fnIndex`, creating it when asked; nil otherwise.
bool PushEntry(lua_State* L, int fnIndex, bool create) {
    LuaState& state = LuaState::From(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.DelegateRecordRef());
    lua_pushvalue(L, fnIndex);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
        lua_remove(L, -2);
        return true;
    }
    lua_pop(L, 1);
    if (!create) {
        // Drops the record too, so a false result leaves nothing pushed and the caller must not
        // pop.
        lua_pop(L, 1);
        return false;
    }
    lua_newtable(L);
    lua_newtable(L);
    // Weak keys keep the entry from holding a self table alive.
    lua_pushstring(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, fnIndex);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
    return true;
}

void PushSelfKey(lua_State* L, int selfIndex) {
    if (selfIndex == 0) {
        // A table key can't equal true, so the form without a table gets its own slot.
        lua_pushboolean(L, 1);
    } else {
        lua_pushvalue(L, selfIndex);
    }
}

} // namespace

std::shared_ptr<LuaDelegate> LuaDelegate::Find(lua_State* L, int fnIndex, int selfIndex) {
    // Later pushes would shift a relative index; with five values, -1 becomes 5.
    fnIndex = fnIndex < 0 ? lua_gettop(L) + fnIndex + 1 : fnIndex;
    selfIndex = selfIndex < 0 ? lua_gettop(L) + selfIndex + 1 : selfIndex;
    if (!PushEntry(L, fnIndex, false)) {
        return nullptr;
    }
    PushSelfKey(L, selfIndex);
    lua_rawget(L, -2);
    int id = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : 0;
    lua_pop(L, 2);
    return id != 0 ? LuaState::From(L).FindDelegate(id) : nullptr;
}

std::shared_ptr<LuaDelegate> LuaDelegate::Obtain(lua_State* L, int fnIndex, int selfIndex) {
    fnIndex = fnIndex < 0 ? lua_gettop(L) + fnIndex + 1 : fnIndex;
    selfIndex = selfIndex < 0 ? lua_gettop(L) + selfIndex + 1 : selfIndex;
    if (auto found = Find(L, fnIndex, selfIndex)) {
        return found;
    }
    auto made = selfIndex == 0
                    ? std::make_shared<LuaDelegate>(LuaFunction(L, fnIndex))
                    : std::make_shared<LuaDelegate>(LuaFunction(L, fnIndex), LuaTable(L, selfIndex));
    int id = LuaState::From(L).RememberDelegate(made);
    PushEntry(L, fnIndex, true);
    PushSelfKey(L, selfIndex);
    // Overwrites any id that no longer resolved in Find.
    lua_pushinteger(L, id);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    return made;
}

} // namespace Engine
