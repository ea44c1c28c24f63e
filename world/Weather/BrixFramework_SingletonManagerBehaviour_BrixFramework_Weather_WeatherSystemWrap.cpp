/*
 * Registers the weather system's singleton base with the scripts under a flat name, leaving the
 * list of members to the shared singleton template.
 */
#include "world/Weather/BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap.h"

#include "foundation/SingletonManagerBehaviourWrap.h"
#include "world/Weather/WeatherSystem.h"

void BrixFramework_SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystemWrap::Register(
    Engine::LuaRegistrar& r) {
    BrixFramework::RegisterSingletonManagerBehaviour<BrixFramework::Weather::WeatherSystem>(
        r, "SingletonManagerBehaviour_BrixFramework_Weather_WeatherSystem");
}
