/*
 * Gives scripts a type-checked call of a Lua function and a lookup of registered classes by name;
 * both test values on the Lua stack before acting on them.
 */
#include "scripthost/LuaHelper.h"

#include "engine/script/LuaClassInfo.h"
#include "engine/script/LuaState.h"

namespace LuaEngine {

void LuaHelper::OnCallLuaFunc(const std::string& data, const Engine::LuaValue& func) {
    const Engine::LuaRef* ref = func.AsRef();
    if (ref == nullptr) {
        return;
    }
    lua_State* L = ref->State();
    ref->Push(L);
    bool isFunction = lua_isfunction(L, -1);
    lua_pop(L, 1);
    if (isFunction) {
        Engine::LuaFunction(ref->Clone()).Call(data);
    }
}

bool LuaHelper::PushType(lua_State* L, std::string_view classname) {
    Engine::LuaState::PushPath(L, classname);
    if (lua_istable(L, -1)) {
        // The raw read skips metatables, so only a table that itself holds light userdata in this
        // slot passes; other tables become nil below.
        lua_rawgeti(L, -1, Engine::LuaClassInfo::InfoSlot);
        bool isClass = lua_islightuserdata(L, -1);
        lua_pop(L, 1);
        if (isClass) {
            return true;
        }
    }
    lua_pop(L, 1);
    lua_pushnil(L);
    return false;
}

} // namespace LuaEngine
