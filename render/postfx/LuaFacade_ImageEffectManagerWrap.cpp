/*
 * Exposes the image-effect functions to Lua as the class "ImageEffectManager" and turns a script's
 * table into the FadeConfig that the LUT, radial blur and tilt shift fade-ins take. The LuaType
 * specialisation has to stand before Register, because binding those fade-ins there uses it.
 */
#include "render/postfx/LuaFacade_ImageEffectManagerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "render/postfx/ImageEffectManager.h"

using LuaFacade::ImageEffectManager;

namespace Engine {

// A fade's configuration table, read by the keys the fades know.
template <> struct LuaType<ImageEffectManager::FadeConfig> {
    static bool Test(lua_State* L, int i) { return lua_istable(L, i); }
    static ImageEffectManager::FadeConfig Check(lua_State* L, int i) {
        if (!Test(L, i)) {
            // Reports the wrong argument before any field is read, as lua_getfield needs a value
            // it can index.
            LuaThrowArg(L, i, "table");
        }
        ImageEffectManager::FadeConfig config;
        for (const char* key :
             {"BlurCenterU", "BlurCenterV", "SampleDist", "BlurStrength", "BlurArea", "MaxBlurSize"}) {
            // Each lua_getfield pushes one value and the pop below removes it, so `i` keeps
            // pointing at the table even when it is negative.
            lua_getfield(L, i, key);
            // lua_isnumber also accepts a string that reads as a number, so "0.5" is stored as
            // 0.5. Any other value leaves the key out, and the fade then keeps its own end value.
            if (lua_isnumber(L, -1)) {
                config.values.emplace(key, static_cast<float>(lua_tonumber(L, -1)));
            }
            lua_pop(L, 1);
        }
        lua_getfield(L, i, "LutTexture");
        // Tests the exact type, since lua_isstring would also accept a number.
        if (lua_type(L, -1) == LUA_TSTRING) {
            // Copied while the value is still on the stack; after the pop Lua may free the
            // characters.
            config.LutTexture = lua_tostring(L, -1);
        } else if (!lua_isnil(L, -1)) {
            config.LutTexture = std::string();
        }
        lua_pop(L, 1);
        return config;
    }
};

} // namespace Engine

// The strings are the names scripts call, so they have to stay when a C++ method is renamed.
void LuaFacade_ImageEffectManagerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using M = ImageEffectManager;
    r.BeginClass<M>("ImageEffectManager");
    r.Function("clearAllImageEffect", &LuaFunctionOf<&M::clearAllImageEffect>);
    r.Function("SetForceDisabled", &LuaFunctionOf<&M::SetForceDisabled>);
    r.Function("applyScenePostFxProfile", &LuaFunctionOf<&M::applyScenePostFxProfile>);
    r.Function("clearActorExclusion", &LuaFunctionOf<&M::clearActorExclusion>);
    r.Function("startSceneOcclusion", &LuaFunctionOf<&M::startSceneOcclusion>);
    r.Function("stopSceneOcclusion", &LuaFunctionOf<&M::stopSceneOcclusion>);
    r.Function("startLUT", &LuaFunctionOf<&M::startLUT>);
    r.Function("fadeInLUT", &LuaFunctionOf<&M::fadeInLUT>);
    r.Function("fadeOutLUT", &LuaFunctionOf<&M::fadeOutLUT>);
    r.Function("stopLUT", &LuaFunctionOf<&M::stopLUT>);
    r.Function("startRadialBlur", &LuaFunctionOf<&M::startRadialBlur>);
    r.Function("fadeInRadialBlur", &LuaFunctionOf<&M::fadeInRadialBlur>);
    r.Function("fadeOutRadialBlur", &LuaFunctionOf<&M::fadeOutRadialBlur>);
    r.Function("stopRadialBlur", &LuaFunctionOf<&M::stopRadialBlur>);
    r.Function("startTiltShift", &LuaFunctionOf<&M::startTiltShift>);
    r.Function("fadeInTiltShift", &LuaFunctionOf<&M::fadeInTiltShift>);
    r.Function("fadeOutTiltShift", &LuaFunctionOf<&M::fadeOutTiltShift>);
    r.Function("stopTiltShift", &LuaFunctionOf<&M::stopTiltShift>);
    r.Function("fadeInDoF", &LuaFunctionOf<&M::fadeInDoF>);
    r.Function("fadeOutDoF", &LuaFunctionOf<&M::fadeOutDoF>);
    r.Function("stopDoF", &LuaFunctionOf<&M::stopDoF>);
    r.Function("startTintColor", &LuaFunctionOf<&M::startTintColor>);
    r.Function("fadeInTintColor", &LuaFunctionOf<&M::fadeInTintColor>);
    r.Function("fadeOutTintColor", &LuaFunctionOf<&M::fadeOutTintColor>);
    r.Function("stopTintColor", &LuaFunctionOf<&M::stopTintColor>);
    r.EndClass();
}
