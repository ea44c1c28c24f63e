/*
 * Reads and writes named fields of a script table held by reference, converting through the
 * per-type stack traits. Get and Set push the table, work on it and pop everything again, so the
 * Lua stack ends at the height it started. Without a state, Get gives none and Set does nothing.
 */
#pragma once

#include "engine/script/LuaRef.h"
#include "engine/script/LuaStack.h"

#include <optional>
#include <string>
#include <utility>

namespace Engine {

// A reference to a script table.
class LuaTable : public LuaRef {
public:
    LuaTable() = default;
    LuaTable(lua_State* L, int index) : LuaRef(L, index) {}
    explicit LuaTable(LuaRef ref) : LuaRef(std::move(ref)) {}

    // The field converted to T, or none when it is nil or of another type.
    template <class T> std::optional<T> Get(const char* key) const {
        lua_State* L = State();
        if (L == nullptr) {
            return std::nullopt;
        }
        Push(L);
        lua_getfield(L, -1, key);
        std::optional<T> out;
        // Nil is ruled out first because a Test may accept it, as the one for LuaTable below does.
        if (!lua_isnil(L, -1) && LuaTypeOf<T>::Test(L, -1)) {
            out = LuaTypeOf<T>::Check(L, -1);
        }
        lua_pop(L, 2);
        return out;
    }

    template <class T> void Set(const char* key, T&& value) const {
        if (lua_State* L = State()) {
            Push(L);
            LuaPush(L, std::forward<T>(value));
            lua_setfield(L, -2, key);
            lua_pop(L, 1);
        }
    }
};

// Nil passes and becomes an empty LuaTable; a missing argument (LUA_TNONE) does not pass.
template <> struct LuaType<LuaTable> {
    static bool Test(lua_State* L, int i) {
        int t = lua_type(L, i);
        return t == LUA_TTABLE || t == LUA_TNIL;
    }
    static LuaTable Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "table");
        }
        return lua_isnil(L, i) ? LuaTable() : LuaTable(L, i);
    }
    static void Push(lua_State* L, const LuaTable& t) { t.Push(L); }
};

} // namespace Engine
