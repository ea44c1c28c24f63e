#pragma once

#include "engine/core/math/Rect.h"
#include "engine/script/LuaField.h"
#include "engine/script/LuaStack.h"

namespace Engine {

// Rect crosses as a script table {x, y, width, height} with the bootstrap script's metatable.
template <> struct LuaType<Rect> {
    static bool Test(lua_State* L, int i) { return LuaValueTable::Test(L, i); }
    static Rect Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            LuaThrowArg(L, i, "Rect");
        }
        return {LuaValueTable::Field(L, i, "x"), LuaValueTable::Field(L, i, "y"),
                LuaValueTable::Field(L, i, "width"), LuaValueTable::Field(L, i, "height")};
    }
    static void Push(lua_State* L, Rect r) {
        LuaValueTable::Begin(L, LuaValueType::Rect, 4);
        LuaValueTable::Set(L, "x", r.x);
        LuaValueTable::Set(L, "y", r.y);
        LuaValueTable::Set(L, "width", r.width);
        LuaValueTable::Set(L, "height", r.height);
    }
};

// Component fields of this type bind by name (LuaRegistrar::Field).
inline const bool kRectFieldType = kFieldType<Rect>;

} // namespace Engine
