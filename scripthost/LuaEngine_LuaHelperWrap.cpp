/*
 * Registers the static library LuaHelper for scripts, binding one function through the generic
 * template and GetType through a hand-written wrapper.
 */
#include "scripthost/LuaEngine_LuaHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/LuaHelper.h"

namespace {

// (classname): the class table, or nil.
int GetType(lua_State* L) {
    return Engine::LuaBindDetail::Guarded(L, [L] {
        if (lua_gettop(L) != 1) {
            throw Engine::LuaException(Engine::LuaBindDetail::Upvalue(L, 1) + ": expected 1 arguments, got " +
                                       std::to_string(lua_gettop(L)));
        }
        // PushType leaves exactly one value in both outcomes, the table or nil, so its bool can be
        // ignored and the count is 1.
        LuaEngine::LuaHelper::PushType(L, luaL_checkstring(L, 1));
        return 1;
    });
}

} // namespace

void LuaEngine_LuaHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("LuaHelper");
    r.Function("OnCallLuaFunc", &LuaFunctionOf<&LuaEngine::LuaHelper::OnCallLuaFunc>);
    r.Function("GetType", &GetType);
    r.EndStaticLib();
}
