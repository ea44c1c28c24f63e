/*
 * Publishes the settings facade to Lua as a static library. The entries bind the facade's
 * functions directly, except the original resolution, which goes through a local wrapper.
 */
#include "scripthost/GameSettingHelperWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "scripthost/GameSettingHelper.h"

#include <memory>

namespace {

// The facade returns the resolution by value; a shared_ptr to a copy gives the script an object
// that outlives this call.
std::shared_ptr<Engine::Resolution> GetOrigResolution() {
    return std::make_shared<Engine::Resolution>(GameSettingHelper::GetOrigResolution());
}

} // namespace

void GameSettingHelperWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginStaticLib("GameSettingHelper");
    r.Function("SetGameQuality", &LuaFunctionOf<&GameSettingHelper::SetGameQuality>);
    r.Function("GetGameQuality", &LuaFunctionOf<&GameSettingHelper::GetGameQuality>);
    r.Function("SelectQualityProfile", &LuaFunctionOf<&GameSettingHelper::SelectQualityProfile>);
    r.Function("SetResoluation", &LuaFunctionOf<&GameSettingHelper::SetResoluation>);
    // This is the wrapper above, not the facade's function of the same name.
    r.Function("GetOrigResolution", &LuaFunctionOf<&GetOrigResolution>);
    r.Function("SetSoundVolume", &LuaFunctionOf<&GameSettingHelper::SetSoundVolume>);
    r.Function("GetScreenRatio", &LuaFunctionOf<&GameSettingHelper::GetScreenRatio>);
    r.EndStaticLib();
}
