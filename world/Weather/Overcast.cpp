/*
 * Reuses the base start with the rain brightness as its default and moves the brightness again at
 * each battle switch, if a brightness manager is set.
 */
#include "world/Weather/Overcast.h"

#include "world/Weather/WeatherSystem.h"

namespace BrixFramework::Weather {

Overcast::Overcast(WeatherSystem& system, float rainBrightness) : BaseWeather(system) {
    WeatherType = 3;
    defaultBrightness = rainBrightness;
}

void Overcast::OnBattleModeChanged(bool isBattle) {
    BaseWeather::OnBattleModeChanged(isBattle);
    if (const auto& brightness = weatherSystem->brightnessMgr) {
        brightness->SetBrightness(isBattle ? 1.0f : 0.5f);
    }
}

} // namespace BrixFramework::Weather
