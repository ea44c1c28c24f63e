#pragma once

#include "camera/TargetFollower.h"
#include "engine/core/Ref.h"
#include "world/Weather/BaseWeather.h"
#include "world/Weather/ParticleSystemFader.h"

#include <vector>

namespace BrixFramework::Weather {

// Sand that follows the camera rig, faded in and out through its particles' alpha.
class SandStorm : public BaseWeather {
public:
    explicit SandStorm(WeatherSystem& system);

    void OnWeatherStart(int fromWeatherType) override;
    void OnWeatherStop(int toWeatherType) override;
    void DoStop() override;

    Engine::GameObject* EffectObject() const { return fxObj.Get(); }

private:
    void SetFadeRatio(float ratio) const;
    void Fade(float from, float to, bool stopAtEnd);

    Engine::Ref<Engine::GameObject> fxObj;
    Engine::Ref<TargetFollower> follower;
    std::vector<Engine::Ref<ParticleSystemFader>> psFaders;
};

} // namespace BrixFramework::Weather
