/*
 * Runs the shared start and stop of a weather kind. A start hands its brightness and wind to the
 * system's managers and fades the recorded sounds up from silence; a stop goes through the virtual
 * DoStop, so derived kinds add their own hiding there. Derived kinds keep a pending fade in
 * fadeTweener: ClearTweener finishes it and runs its end, while DropFade discards it unfinished.
 */
#include "world/Weather/BaseWeather.h"

#include "kits/Tween.h"
#include "world/Weather/WeatherSystem.h"

#include <algorithm>

namespace BrixFramework::Weather {

BaseWeather::~BaseWeather() {
    // The derived part is already gone here, so the fade must die without running its end, which
    // may call DoStop on this object.
    DropFade();
}

void BaseWeather::AddAudioSources(Engine::GameObject* gObj, bool includeChildren) {
    if (gObj == nullptr) {
        return;
    }
    std::vector<Engine::AudioSource*> found;
    if (includeChildren) {
        found = gObj->GetComponentsInChildren<Engine::AudioSource>(true);
    } else if (auto* own = gObj->GetComponent<Engine::AudioSource>()) {
        found.push_back(own);
    }
    for (Engine::AudioSource* source : found) {
        // A source reached twice keeps its first record. Reading its volume again in the middle of
        // a fade would store a lowered value as its full volume.
        const bool known = std::any_of(audioSources.begin(), audioSources.end(),
                                       [source](const Sound& s) { return s.source.Get() == source; });
        if (!known) {
            audioSources.push_back({source, source->Volume()});
        }
    }
}

Engine::Transform* BaseWeather::ResTransform() {
    Engine::GameObject* res = WeatherSystem::weatherResObj.Get();
    return res != nullptr ? &res->GetTransform() : nullptr;
}

Engine::GameObject* BaseWeather::TakeEffect(std::string_view childName) {
    Engine::Transform* res = ResTransform();
    Engine::Transform* child = res != nullptr ? res->Find(childName) : nullptr;
    if (child == nullptr) {
        return nullptr;
    }
    AddAudioSources(&child->GetGameObject(), true);
    child->GetGameObject().SetActive(false);
    return &child->GetGameObject();
}

void BaseWeather::OnWeatherStart(int /*fromWeatherType*/) {
    // Scripts can set the managers to nil.
    if (const auto& brightness = weatherSystem->brightnessMgr) {
        brightness->SetBrightness(defaultBrightness);
    }
    if (const auto& wind = weatherSystem->windManager) {
        wind->SetWindParams(defaultWindParams);
    }
    for (const Sound& sound : audioSources) {
        if (Engine::AudioSource* source = sound.source.Get()) {
            // The old tween goes first, or a fade-out still running would pull the volume down
            // against the new fade.
            Kits::Tween::Kill(*source);
            source->SetVolume(0);
            Kits::Tween::Fade(*source, sound.volume, fadeTime);
        }
    }
}

void BaseWeather::OnWeatherStop(int /*toWeatherType*/) {
    DoStop();
}

void BaseWeather::StopAudioSources(float duration) {
    for (const Sound& sound : audioSources) {
        if (Engine::AudioSource* source = sound.source.Get()) {
            Kits::Tween::Kill(*source);
            Kits::Tween::Fade(*source, 0, duration);
        }
    }
}

void BaseWeather::DoStop() {
    ClearTweener();
}

void BaseWeather::ClearTweener() {
    // Dropped before completing: its end may call DoStop again.
    if (auto fade = std::move(fadeTweener)) {
        // With the member already empty, a DoStop called from this end finds no fade to complete,
        // so the nesting stops after one level.
        fade->Complete();
        fade->Kill();
    }
}

void BaseWeather::DropFade() {
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
}

void BaseWeather::OnForceStop() {
    // Ends at once through the override of DoStop, without the fade-out that a derived
    // OnWeatherStop may start.
    DoStop();
}

void BaseWeather::OnBattleModeChanged(bool isBattle) {
    isInBattleMode = isBattle;
}

} // namespace BrixFramework::Weather
