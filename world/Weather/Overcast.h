#pragma once

#include "world/Weather/BaseWeather.h"

namespace BrixFramework::Weather {

// A darker screen: the rain brightness when it starts, 1 in battle and 0.5 outside.
class Overcast : public BaseWeather {
public:
    Overcast(WeatherSystem& system, float rainBrightness);

    void OnBattleModeChanged(bool isBattle) override;
};

} // namespace BrixFramework::Weather
