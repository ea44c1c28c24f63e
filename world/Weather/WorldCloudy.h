#pragma once

#include "engine/core/Ref.h"
#include "world/Weather/BaseWeather.h"
#include "world/Weather/ScreenSpaceCloudShadow.h"

namespace BrixFramework::Weather {

// Cloud shadows over the screen, faded in and out; only from the mid quality level up.
class WorldCloudy : public BaseWeather {
public:
    explicit WorldCloudy(WeatherSystem& system);

    void OnWeatherStart(int fromWeatherType) override;
    void OnWeatherStop(int toWeatherType) override;
    void DoStop() override;
    void OnBattleModeChanged(bool isBattle) override;

    Engine::GameObject* EffectObject() const { return sscsGo.Get(); }

private:
    void FadeShadow(float to, bool stopAtEnd);

    Engine::Ref<Engine::GameObject> sscsGo;
    Engine::Ref<ScreenSpaceCloudShadow> sscs;
    float defaultShadowInten = 0.5f;
};

} // namespace BrixFramework::Weather
