/*
 * Raises the argument error and reads and builds value-type tables for the stack traits.
 */
#include "engine/script/LuaStack.h"

#include "engine/script/LuaException.h"

namespace Engine {

void LuaThrowArg(lua_State* L, int index, std::string_view expected) {
    LuaObjectTranslator::ThrowType(L, index, expected);
}

float LuaValueTable::Field(lua_State* L, int i, const char* key) {
    lua_getfield(L, i, key);
    auto v = static_cast<float>(lua_tonumber(L, -1));
    lua_pop(L, 1);
    return v;
}

// Leaves the new table on top for Set to fill; while no metatable is known for the type, the table
// stays plain.
void LuaValueTable::Begin(lua_State* L, LuaValueType type, int fields) {
    lua_createtable(L, 0, fields);
    int meta = LuaState::From(L).ValueTypeMetaRef(type);
    if (meta != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, meta);
        lua_setmetatable(L, -2);
    }
}

void LuaValueTable::Set(lua_State* L, const char* key, float v) {
    lua_pushnumber(L, v);
    lua_setfield(L, -2, key);
}

} // namespace Engine
