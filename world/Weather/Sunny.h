#pragma once

#include "world/Weather/BaseWeather.h"

namespace BrixFramework::Weather {

// Clear sky: brightness 1, calm wind, nothing of its own.
class Sunny : public BaseWeather {
public:
    explicit Sunny(WeatherSystem& system) : BaseWeather(system) { WeatherType = 1; }
};

} // namespace BrixFramework::Weather
