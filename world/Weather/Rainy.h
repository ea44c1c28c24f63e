#pragma once

#include "world/Weather/FXWeather.h"

namespace BrixFramework::Weather {

// Rain particles around the camera rig, with ripples on the ground under the view centre.
class Rainy : public FXWeather {
public:
    static constexpr Engine::Vector3 RainWaveOffset{0, 0.2f, 0};
    // The height the ray looking for the battle ground starts from, and its length.
    static constexpr float GroundRayHeight = 100;

    Rainy(WeatherSystem& system, float rainBrightness);

    void OnWeatherStart(int fromWeatherType) override;
    void DoStop() override;
    void OnBattleModeChanged(bool isBattle) override;
    void OnViewCenterChanged() override;

    Engine::Transform* RainWave() const { return rainWaveObj.Get(); }

private:
    void PlaceRainWave();

    Engine::Ref<Engine::Transform> rainWaveObj;
};

} // namespace BrixFramework::Weather
