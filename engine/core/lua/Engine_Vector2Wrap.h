#pragma once

#include "engine/core/math/Vector2.h"
#include "engine/script/LuaField.h"
#include "engine/script/LuaStack.h"

namespace Engine {

// Vector2 crosses as a script table {x, y} with the bootstrap script's metatable.
template <> struct LuaType<Vector2> {
    static bool Test(lua_State* L, int i) { return LuaValueTable::Test(L, i); }
    static Vector2 Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "Vector2");
        }
        return {LuaValueTable::Field(L, i, "x"), LuaValueTable::Field(L, i, "y")};
    }
    static void Push(lua_State* L, Vector2 v) {
        LuaValueTable::Begin(L, LuaValueType::Vector2, 2);
        LuaValueTable::Set(L, "x", v.x);
        LuaValueTable::Set(L, "y", v.y);
    }
};

// Component fields of this type bind by name (LuaRegistrar::Field).
inline const bool kVector2FieldType = kFieldType<Vector2>;

} // namespace Engine
