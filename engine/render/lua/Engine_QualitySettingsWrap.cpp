/*
 * Publishes QualitySettings to Lua as a static library, so scripts use it without an instance.
 * Register binds the quality level through functions and the single settings to the static
 * variables themselves, which means a script's write lands in the same storage the C++ side reads.
 */
#include "engine/render/lua/Engine_QualitySettingsWrap.h"

#include "engine/render/QualitySettings.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// Takes the level alone. A function pointer carries no default arguments, so the short call needs
// a function of its own.
void SetLevel(int level) {
    QualitySettings::SetQualityLevel(level);
}

} // namespace

void Engine_QualitySettingsWrap::Register(LuaRegistrar& r) {
    using Q = QualitySettings;
    r.BeginStaticLib("QualitySettings");
    r.Function("GetQualityLevel", &LuaFunctionOf<&Q::GetQualityLevel>);
    // Both the short form and the full C++ signature answer to this name.
    r.Function("SetQualityLevel", &LuaOverloads<&SetLevel, &Q::SetQualityLevel>);
    // Names is bound as a getter with no setter.
    r.Var("names", &LuaGetter<&Q::Names>, nullptr);
    // From here on getter and setter name the same variable.
    r.Var("shadows", &LuaGetter<&Q::shadows>, &LuaSetter<&Q::shadows>);
    r.Var("blendWeights", &LuaGetter<&Q::blendWeights>, &LuaSetter<&Q::blendWeights>);
    r.Var("globalMaximumLOD", &LuaGetter<&Q::globalMaximumLOD>, &LuaSetter<&Q::globalMaximumLOD>);
    r.Var("lodBias", &LuaGetter<&Q::lodBias>, &LuaSetter<&Q::lodBias>);
    r.Var("maximumLODLevel", &LuaGetter<&Q::maximumLODLevel>, &LuaSetter<&Q::maximumLODLevel>);
    r.Var("pixelLightCount", &LuaGetter<&Q::pixelLightCount>, &LuaSetter<&Q::pixelLightCount>);
    r.Var("antiAliasing", &LuaGetter<&Q::antiAliasing>, &LuaSetter<&Q::antiAliasing>);
    r.Var("shadowDistance", &LuaGetter<&Q::shadowDistance>, &LuaSetter<&Q::shadowDistance>);
    r.Var("vSyncCount", &LuaGetter<&Q::vSyncCount>, &LuaSetter<&Q::vSyncCount>);
    r.Var("masterTextureLimit", &LuaGetter<&Q::masterTextureLimit>, &LuaSetter<&Q::masterTextureLimit>);
    r.EndStaticLib();
}

} // namespace Engine
