#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector4.h"
#include "kits/Tweener.h"

#include <memory>
#include <string_view>
#include <vector>

namespace BrixFramework::Weather {

class WeatherSystem;

// One weather kind: sets brightness and wind when it starts and fades its sounds in and out.
class BaseWeather {
public:
    static constexpr float fadeTime = 3.0f;

    explicit BaseWeather(WeatherSystem& system) : weatherSystem(&system) {}
    virtual ~BaseWeather();

    int WeatherType = -1;
    float defaultBrightness = 1;
    Engine::Vector4 defaultWindParams{0, 0, 0, 1};

    virtual void OnWeatherStart(int fromWeatherType);
    virtual void OnWeatherStop(int toWeatherType);
    virtual void StopAudioSources(float duration);
    virtual void DoStop();
    virtual void OnForceStop();
    virtual void OnBattleModeChanged(bool isBattle);
    virtual void OnViewCenterChanged() {}

    // Records the audio sources of the object (and of its descendants) with their volume as full volume.
    void AddAudioSources(Engine::GameObject* gObj, bool includeChildren);
    void ClearTweener();
    bool IsInBattleMode() const { return isInBattleMode; }
    // The kind's running fade; null when none.
    const std::shared_ptr<Kits::Tweener>& Fade() const { return fadeTweener; }

protected:
    // The child of that name of the weather resource, its sounds recorded and the object hidden; null when
    // there is no such child.
    Engine::GameObject* TakeEffect(std::string_view childName);
    // The weather resource's transform, where effects rest while hidden; null without the resource.
    static Engine::Transform* ResTransform();

    // Drops the fade without running its end: a restart must not let a pending stop hide the new start.
    void DropFade();

    WeatherSystem* weatherSystem;
    std::shared_ptr<Kits::Tweener> fadeTweener;
    bool isInBattleMode = false;

private:
    struct Sound {
        Engine::Ref<Engine::AudioSource> source;
        float volume;
    };
    std::vector<Sound> audioSources;
};

} // namespace BrixFramework::Weather
