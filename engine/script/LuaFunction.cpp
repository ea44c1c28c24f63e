/*
 * Holds the less frequent paths of a protected call: the errors, and a call whose argument count
 * is known only at run time.
 */
#include "engine/script/LuaFunction.h"

#include "engine/script/LuaException.h"
#include "engine/script/LuaState.h"

namespace Engine {

void LuaFunction::ThrowClosed() {
    throw LuaException("the script state is closed");
}

void LuaFunction::Fail(lua_State* L, int top) {
    // Still too deep when the call was refused; a failed call has left its depth again.
    if (LuaCallScope::TooDeep()) {
        lua_settop(L, top);
        throw LuaException(LuaCallScope::kTooDeepMessage);
    }
    const char* msg = lua_tostring(L, -1);
    // The message is copied before the stack is cut, since Lua may free the string once it is
    // popped.
    LuaException error(msg != nullptr ? msg : "script error");
    lua_settop(L, top);
    throw error;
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
    // With `top` 3 the error handler sits at 4 and the results start at 5.
    for (int i = top + 2; i <= lua_gettop(L); ++i) {
        results.push_back(LuaValue::From(L, i));
    }
    return results;
}

} // namespace Engine
