#pragma once

#include "world/Weather/FXWeather.h"

namespace BrixFramework::Weather {

// Snow particles around the camera rig.
class Snowy : public FXWeather {
public:
    explicit Snowy(WeatherSystem& system) : FXWeather(system, 402, "SnowEffect") {}
};

} // namespace BrixFramework::Weather
