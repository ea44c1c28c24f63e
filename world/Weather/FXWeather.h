#pragma once

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "world/Weather/BaseWeather.h"

#include <string_view>

namespace BrixFramework::Weather {

// A particle weather that travels with the camera rig, or sits above the battle's view centre.
class FXWeather : public BaseWeather {
public:
    static constexpr float FORWARD_OFFSET = 10;
    static constexpr Engine::Vector3 BATTLE_LOCAL_POS{0, 10, 0};

    // Takes the effect child of that name from the weather resource, and hides it.
    FXWeather(WeatherSystem& system, int type, std::string_view effectName);

    void OnWeatherStart(int fromWeatherType) override;
    void OnWeatherStop(int toWeatherType) override;
    void DoStop() override;
    void OnBattleModeChanged(bool isBattle) override;

    void SetEffectRateOverTime(float rateMult);
    Engine::GameObject* EffectObject() const { return fxGo.Get(); }
    float DefaultStartLifetime() const { return defaultStartLifetime; }

protected:
    void PlaceAheadOfCamera();

    Engine::Ref<Engine::GameObject> fxGo;
    Engine::Ref<Engine::ParticleSystem> fxPS;
    float defaultRateOverTimeMultiplier = 100;
    float defaultStartLifetime = 4;
};

} // namespace BrixFramework::Weather
