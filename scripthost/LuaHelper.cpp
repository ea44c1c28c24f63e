#include "scripthost/LuaHelper.h"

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

} // namespace LuaEngine
