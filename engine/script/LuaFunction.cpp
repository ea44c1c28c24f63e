#include "engine/script/LuaFunction.h"

#include "engine/script/LuaException.h"
#include "engine/script/LuaState.h"

namespace Engine {

int LuaFunction::BeginPCall(lua_State*& L) const {
    LuaStateCore* c = CoreOnScriptThread();
    if (!c || c->L == nullptr || Id() == LUA_NOREF) {
        throw LuaException("the script state is closed");
    }
    // The caller's thread during a bound call; the main state's own stack for a call from C++ alone.
    L = c->Current();
    int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->tracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, Id());
    return top;
}

void LuaFunction::PCall(lua_State* L, int top, int argCount) {
    if (LuaCallScope::TooDeep()) {
        lua_settop(L, top);
        throw LuaException(LuaCallScope::kTooDeepMessage);
    }
    if (lua_pcall(L, argCount, LUA_MULTRET, top + 1) != 0) {
        const char* msg = lua_tostring(L, -1);
        LuaException error(msg != nullptr ? msg : "script error");
        lua_settop(L, top);
        throw error;
    }
}

std::vector<LuaValue> LuaFunction::CallValues(const std::vector<LuaValue>& args) const {
    lua_State* L = nullptr;
    int top = BeginPCall(L);
    Guard guard{L, top};
    lua_checkstack(L, static_cast<int>(args.size()) + 2);
    for (const LuaValue& v : args) {
        v.Push(L);
    }
    PCall(L, top, static_cast<int>(args.size()));
    std::vector<LuaValue> results;
    for (int i = top + 2; i <= lua_gettop(L); ++i) {
        results.push_back(LuaValue::From(L, i));
    }
    return results;
}

} // namespace Engine
