/*
 * Publishes RenderSettings to Lua as a static library holding the fog, ambient and skybox settings
 * of the scene. Register binds most names directly to static variables; ambient light and skybox
 * go through functions because reading or writing them takes more than touching a plain value.
 */
#include "engine/render/lua/Engine_RenderSettingsWrap.h"

#include "engine/render/RenderSettings.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// The setting is held in a wrapper, so its Get yields the plain Material pointer that the binding
// returns to scripts.
Material* Skybox() {
    return RenderSettings::skybox.Get();
}
// Assigns through the wrapper, the counterpart of Skybox.
void SetSkybox(Material* m) {
    RenderSettings::skybox = m;
}

} // namespace

void Engine_RenderSettingsWrap::Register(LuaRegistrar& r) {
    using S = RenderSettings;
    r.BeginStaticLib("RenderSettings");
    r.Var("fog", &LuaGetter<&S::fog>, &LuaSetter<&S::fog>);
    r.Var("fogMode", &LuaGetter<&S::fogMode>, &LuaSetter<&S::fogMode>);
    r.Var("fogColor", &LuaGetter<&S::fogColor>, &LuaSetter<&S::fogColor>);
    r.Var("fogDensity", &LuaGetter<&S::fogDensity>, &LuaSetter<&S::fogDensity>);
    r.Var("fogStartDistance", &LuaGetter<&S::fogStartDistance>, &LuaSetter<&S::fogStartDistance>);
    r.Var("fogEndDistance", &LuaGetter<&S::fogEndDistance>, &LuaSetter<&S::fogEndDistance>);
    r.Var("ambientMode", &LuaGetter<&S::ambientMode>, &LuaSetter<&S::ambientMode>);
    // Goes through a getter and setter pair, where the ambient colours below are bound as
    // variables.
    r.Var("ambientLight", &LuaGetter<&S::AmbientLight>, &LuaSetter<&S::SetAmbientLight>);
    r.Var("ambientSkyColor", &LuaGetter<&S::ambientSkyColor>, &LuaSetter<&S::ambientSkyColor>);
    r.Var("ambientEquatorColor", &LuaGetter<&S::ambientEquatorColor>, &LuaSetter<&S::ambientEquatorColor>);
    r.Var("ambientGroundColor", &LuaGetter<&S::ambientGroundColor>, &LuaSetter<&S::ambientGroundColor>);
    r.Var("ambientIntensity", &LuaGetter<&S::ambientIntensity>, &LuaSetter<&S::ambientIntensity>);
    r.Var("skybox", &LuaGetter<&Skybox>, &LuaSetter<&SetSkybox>);
    r.EndStaticLib();
}

} // namespace Engine
