#include "scripthost/GameSettingHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/GameSettingHelper.h"

namespace {

// A table with "width" and "height".
int GetOrigResolution(lua_State* L) {
    return Engine::LuaBindDetail::Guarded(L, [L] {
        if (lua_gettop(L) != 0) {
            throw Engine::LuaException(Engine::LuaBindDetail::Upvalue(L, 1) + ": expected 0 arguments, got " +
                                       std::to_string(lua_gettop(L)));
        }
        Resolution r = GameSettingHelper::GetOrigResolution();
        lua_createtable(L, 0, 2);
        lua_pushinteger(L, r.width);
        lua_setfield(L, -2, "width");
        lua_pushinteger(L, r.height);
        lua_setfield(L, -2, "height");
        return 1;
    });
}

} // namespace

void GameSettingHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("GameSettingHelper");
    r.Function("SetGameQuality", &LuaFunctionOf<&GameSettingHelper::SetGameQuality>);
    r.Function("GetGameQuality", &LuaFunctionOf<&GameSettingHelper::GetGameQuality>);
    r.Function("SelectQualityProfile", &LuaFunctionOf<&GameSettingHelper::SelectQualityProfile>);
    r.Function("SetResoluation", &LuaFunctionOf<&GameSettingHelper::SetResoluation>);
    r.Function("GetOrigResolution", &GetOrigResolution);
    r.Function("SetSoundVolume", &LuaFunctionOf<&GameSettingHelper::SetSoundVolume>);
    r.Function("GetScreenRatio", &LuaFunctionOf<&GameSettingHelper::GetScreenRatio>);
    r.EndStaticLib();
}
