/*
 * Declares the weather switch and the state it shares with its kinds. The kinds receive the system
 * itself when Init builds them, and the two managers and the view centre are public on it. The
 * template clone and its loader are static, so they belong to the class and not to one instance.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/SingletonManagerBehaviour.h"
#include "foundation/loaders/LoaderObject.h"
#include "world/Weather/BaseWeather.h"
#include "world/Weather/BrightnessManager.h"
#include "world/Weather/WindManager.h"

#include <map>
#include <memory>
#include <string_view>

namespace BrixFramework::Weather {

// Switches the world's weather between its kinds by number, with fades; the kinds' effects come from one
// resource template kept under the game root.
class WeatherSystem : public SingletonManagerBehaviour<WeatherSystem> {
public:
    // These numbers are the keys of the kinds map and the arguments of ChangeWeather and Kind.
    static constexpr int WEATHER_TYPE_SUNNY = 1;
    static constexpr int WEATHER_TYPE_WORLDCLOUDY = 2;
    static constexpr int WEATHER_TYPE_OVERCAST = 3;
    static constexpr int WEATHER_TYPE_RAINY = 401;
    static constexpr int WEATHER_TYPE_SNOWY = 402;
    static constexpr int WEATHER_TYPE_SANDSTORM = 403;
    // The number of kinds, not a bound for their numbers, which run from 1 to 403 with gaps.
    static constexpr int WEATHER_TYPE_COUNT = 6;
    static constexpr std::string_view ResPath = "Effects/Weather/WeatherSystem.prefab";

    WeatherSystem();
    ~WeatherSystem() override;
    std::string_view TypeName() const override { return "WeatherSystem"; }

    // Init hands the same value to both Overcast and Rainy.
    float RainBrightness = 0.9f;
    // Null until Init, like windManager.
    std::shared_ptr<BrightnessManager> brightnessMgr;
    std::shared_ptr<WindManager> windManager;
    Engine::Ref<Engine::Transform> ViewCenterTransfrom;

    static inline Engine::Ref<Engine::GameObject> weatherResObj;

    static void InitWeatherSystem();
    static void DestroyWeatherSystem();
    void Init();
    void EnableWeatherSystem(bool enabled) { SetEnabled(enabled); }
    void ChangeBattleMode(bool isBattle);
    void ChangeViewCenter(Engine::Transform* viewCenter);
    void ChangeWeather(int newWeatherType);
    void StopWeatherSystem();

    BaseWeather* CurWeather() const { return curWeather; }
    BaseWeather* Kind(int type) const;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    static inline std::shared_ptr<Quern::LoaderObject> weatherResLoader;

    // Owns the kinds; curWeather only points at one of them and has to be cleared before that
    // entry is replaced or erased.
    std::map<int, std::unique_ptr<BaseWeather>> weathers;
    BaseWeather* curWeather = nullptr;
};

} // namespace BrixFramework::Weather
