/*
 * Moves single values between the Lua stack and the variant: From picks the alternative by the
 * slot's type, Push does the reverse, and Clone makes the copies that the copy constructor and
 * assignment rely on.
 */
#include "engine/script/LuaValue.h"

namespace Engine {

LuaValue LuaValue::From(lua_State* L, int index) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return {};
    case LUA_TBOOLEAN:
        return LuaValue(lua_toboolean(L, index) != 0);
    // The type tag decides, so the text "12" stays text and isn't turned into a number.
    case LUA_TNUMBER:
        return LuaValue(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, index, &n);
        // The length is passed along so that text with embedded zero bytes survives.
        return LuaValue(std::string(s, n));
    }
    default:
        return LuaValue(LuaRef(L, index));
    }
}

void LuaValue::Push(lua_State* L) const {
    std::visit(
        [L](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                lua_pushnil(L);
            } else if constexpr (std::is_same_v<V, bool>) {
                lua_pushboolean(L, v ? 1 : 0);
            } else if constexpr (std::is_same_v<V, double>) {
                lua_pushnumber(L, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                lua_pushlstring(L, v.data(), v.size());
            } else {
                v.Push(L);
            }
        },
        value);
}

LuaValue LuaValue::Clone() const {
    if (const LuaRef* r = AsRef()) {
        return LuaValue(r->Clone());
    }
    LuaValue copy;
    std::visit(
        [&copy](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // A reference has already returned above; compiling its case out spares LuaRef a copy
            // assignment.
            if constexpr (!std::is_same_v<V, LuaRef>) {
                copy.value = v;
            }
        },
        value);
    return copy;
}

} // namespace Engine
