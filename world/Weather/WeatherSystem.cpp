/*
 * Runs one weather kind at a time out of the set Init builds. InitWeatherSystem loads and clones
 * the template and then calls Init, without which ChangeWeather finds no kind to start.
 * ChangeWeather stops the running kind before it starts the next and tells each the other's
 * number. StopWeatherSystem ends the kinds, the managers and the routines together, for both
 * OnDisable and OnDestroy.
 */
#include "world/Weather/WeatherSystem.h"

#include "engine/core/ResetRegistry.h"
#include "foundation/EngineUtils.h"
#include "foundation/GameRoot.h"
#include "foundation/loaders/LoaderFactory.h"
#include "world/Weather/Overcast.h"
#include "world/Weather/Rainy.h"
#include "world/Weather/SandStorm.h"
#include "world/Weather/Snowy.h"
#include "world/Weather/Sunny.h"
#include "world/Weather/WorldCloudy.h"

namespace BrixFramework::Weather {

WeatherSystem::WeatherSystem() = default;

WeatherSystem::~WeatherSystem() = default;

void WeatherSystem::InitWeatherSystem() {
    // The move empties the member, so a later call cannot release the same loader again.
    if (auto loader = std::move(weatherResLoader)) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
    // A clone still held ends the call here: nothing is loaded twice and the kinds are not
    // rebuilt.
    if (weatherResObj) {
        return;
    }
    weatherResLoader = Quern::LoaderFactory::LoadObject(ResPath, Quern::LoaderMode::Sync);
    Engine::Component* root = Quern::GameRoot::Get();
    weatherResObj = weatherResLoader->GetClone(root != nullptr ? &root->GetTransform() : nullptr);
    if (WeatherSystem* system = Instance()) {
        system->Init();
    }
}

void WeatherSystem::DestroyWeatherSystem() {
    EngineUtils::Destroy(weatherResObj.Get());
    // While this reference is set, InitWeatherSystem will not load again.
    weatherResObj = nullptr;
    if (auto loader = std::move(weatherResLoader)) {
        Quern::LoaderFactory::ReleaseLoader(loader, false);
    }
}

void WeatherSystem::Init() {
    brightnessMgr = std::make_shared<BrightnessManager>();
    windManager = std::make_shared<WindManager>();
    // Refilling the map destroys the kinds of an earlier Init, so the pointer into it is cleared
    // first.
    curWeather = nullptr;
    weathers[WEATHER_TYPE_SUNNY] = std::make_unique<Sunny>(*this);
    weathers[WEATHER_TYPE_WORLDCLOUDY] = std::make_unique<WorldCloudy>(*this);
    weathers[WEATHER_TYPE_OVERCAST] = std::make_unique<Overcast>(*this, RainBrightness);
    weathers[WEATHER_TYPE_RAINY] = std::make_unique<Rainy>(*this, RainBrightness);
    weathers[WEATHER_TYPE_SNOWY] = std::make_unique<Snowy>(*this);
    weathers[WEATHER_TYPE_SANDSTORM] = std::make_unique<SandStorm>(*this);
}

BaseWeather* WeatherSystem::Kind(int type) const {
    auto found = weathers.find(type);
    return found != weathers.end() ? found->second.get() : nullptr;
}

void WeatherSystem::ChangeBattleMode(bool isBattle) {
    if (curWeather != nullptr) {
        curWeather->OnBattleModeChanged(isBattle);
    }
}

void WeatherSystem::ChangeViewCenter(Engine::Transform* viewCenter) {
    ViewCenterTransfrom = viewCenter;
    if (curWeather != nullptr) {
        curWeather->OnViewCenterChanged();
    }
}

void WeatherSystem::ChangeWeather(int newWeatherType) {
    BaseWeather* next = Kind(newWeatherType);
    // An unknown number leaves the running weather alone, and asking for the running one does not
    // restart it.
    if (next == nullptr || next == curWeather) {
        return;
    }
    // -1 stands for no weather. From 1 to 2, Sunny gets OnWeatherStop(2), then WorldCloudy gets
    // OnWeatherStart(1).
    int from = -1;
    if (curWeather != nullptr) {
        curWeather->OnWeatherStop(newWeatherType);
        from = curWeather->WeatherType;
    }
    curWeather = next;
    curWeather->OnWeatherStart(from);
}

void WeatherSystem::StopWeatherSystem() {
    if (curWeather != nullptr) {
        curWeather->OnWeatherStop(-1);
        curWeather = nullptr;
    }
    // OnWeatherStop may only begin a fade, as WorldCloudy's does, and a kind left earlier may
    // still be fading, so every kind is forced to stop.
    for (auto& [type, kind] : weathers) {
        kind->OnForceStop();
    }
    // Both managers are null until Init has run.
    if (brightnessMgr) {
        brightnessMgr->Stop();
    }
    if (windManager) {
        windManager->Stop();
    }
    StopAllRoutines();
}

void WeatherSystem::OnDisable() {
    StopWeatherSystem();
}

void WeatherSystem::OnDestroy() {
    StopWeatherSystem();
    weathers.clear();
}

} // namespace BrixFramework::Weather

namespace {

// The shared weather object and its loader go with the loaders.
const bool resetRegistered = Engine::ResetRegistry::Add(
    "BrixFramework::Weather::WeatherSystem",
    [] { BrixFramework::Weather::WeatherSystem::DestroyWeatherSystem(); },
    Engine::ResetPhase::BeforeScriptClose);

} // namespace
