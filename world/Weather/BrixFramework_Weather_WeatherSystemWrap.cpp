/*
 * Exposes the weather system to Lua: its calls, its weather type constants, the shared resource
 * object and the two managers. The manager classes are registered first, with no members, so that
 * the system's fields can hand them over as typed objects. Register must close each class with
 * EndClass before it begins the next.
 */
#include "world/Weather/BrixFramework_Weather_WeatherSystemWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/Weather/BrightnessManager.h"
#include "world/Weather/WeatherSystem.h"
#include "world/Weather/WindManager.h"

namespace {

using BrixFramework::Weather::WeatherSystem;

// Wraps a compile-time constant in a function, since LuaGetter is given the address of something
// to read or call. Each value gets its own instance.
template <int V> int Constant() {
    return V;
}
Engine::GameObject* GetWeatherResObj() {
    return WeatherSystem::weatherResObj.Get();
}
// Replaces only the reference. The weather kinds look up their effects when they are constructed,
// so those keep their old effects, while ResTransform reads the new object from the next call on.
void SetWeatherResObj(Engine::GameObject* go) {
    WeatherSystem::weatherResObj = go;
}

} // namespace

void BrixFramework_Weather_WeatherSystemWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using W = WeatherSystem;
    // The managers are handed through the system's fields only: no members of their own.
    r.BeginClass<BrixFramework::Weather::BrightnessManager>("BrightnessManager");
    r.EndClass();
    r.BeginClass<BrixFramework::Weather::WindManager>("WindManager");
    r.EndClass();
    r.BeginClass<WeatherSystem, BrixFramework::SingletonManagerBehaviour<WeatherSystem>>("WeatherSystem");
    // The null in the setter's place leaves scripts with a getter only; the type constants below
    // do the same.
    r.Var("Instance", &LuaGetter<&W::Instance>, nullptr);
    r.Function("InitWeatherSystem", &LuaFunctionOf<&W::InitWeatherSystem>);
    r.Function("DestroyWeatherSystem", &LuaFunctionOf<&W::DestroyWeatherSystem>);
    r.Function("EnableWeatherSystem", &LuaFunctionOf<&W::EnableWeatherSystem>);
    r.Function("ChangeBattleMode", &LuaFunctionOf<&W::ChangeBattleMode>);
    r.Function("ChangeViewCenter", &LuaFunctionOf<&W::ChangeViewCenter>);
    r.Function("ChangeWeather", &LuaFunctionOf<&W::ChangeWeather>);
    r.Function("StopWeatherSystem", &LuaFunctionOf<&W::StopWeatherSystem>);
    r.Var("WEATHER_TYPE_SUNNY", &LuaGetter<&Constant<W::WEATHER_TYPE_SUNNY>>, nullptr);
    r.Var("WEATHER_TYPE_WORLDCLOUDY", &LuaGetter<&Constant<W::WEATHER_TYPE_WORLDCLOUDY>>, nullptr);
    r.Var("WEATHER_TYPE_OVERCAST", &LuaGetter<&Constant<W::WEATHER_TYPE_OVERCAST>>, nullptr);
    r.Var("WEATHER_TYPE_RAINY", &LuaGetter<&Constant<W::WEATHER_TYPE_RAINY>>, nullptr);
    r.Var("WEATHER_TYPE_SNOWY", &LuaGetter<&Constant<W::WEATHER_TYPE_SNOWY>>, nullptr);
    r.Var("WEATHER_TYPE_SANDSTORM", &LuaGetter<&Constant<W::WEATHER_TYPE_SANDSTORM>>, nullptr);
    r.Var("WEATHER_TYPE_COUNT", &LuaGetter<&Constant<W::WEATHER_TYPE_COUNT>>, nullptr);
    r.Var("weatherResObj", &LuaGetter<&GetWeatherResObj>, &LuaSetter<&SetWeatherResObj>);
    r.Var("RainBrightness", &LuaGetter<&W::RainBrightness>, &LuaSetter<&W::RainBrightness>);
    // Scripts may assign nil to either manager, so C++ code has to test both before each use.
    r.Var("brightnessMgr", &LuaGetter<&W::brightnessMgr>, &LuaSetter<&W::brightnessMgr>);
    r.Var("windManager", &LuaGetter<&W::windManager>, &LuaSetter<&W::windManager>);
    r.EndClass();
}
