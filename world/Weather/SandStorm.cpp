/*
 * Shows a sandstorm by fading the alpha of its particle systems instead of their emission. One
 * tween drives all the faders through SetFadeRatio, and the fade-out carries DoStop as its end.
 * The effect is not parented to the camera: a follower component gets the rig as its target at
 * each start.
 */
#include "world/Weather/SandStorm.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "kits/Tween.h"
#include "world/Weather/WeatherSystem.h"

namespace BrixFramework::Weather {

SandStorm::SandStorm(WeatherSystem& system) : BaseWeather(system) {
    WeatherType = WeatherSystem::WEATHER_TYPE_SANDSTORM;
    fxObj = TakeEffect("SandStormEffect");
    if (!fxObj) {
        return;
    }
    follower = fxObj->GetComponent<TargetFollower>();
    for (ParticleSystemFader* fader : fxObj->GetComponentsInChildren<ParticleSystemFader>(true)) {
        psFaders.emplace_back(fader);
    }
}

void SandStorm::SetFadeRatio(float ratio) const {
    for (const auto& fader : psFaders) {
        if (ParticleSystemFader* f = fader.Get()) {
            f->SetFadeRatio(ratio);
        }
    }
}

void SandStorm::Fade(float from, float to, bool stopAtEnd) {
    auto tween = Kits::Tween::To(from, to, fadeTime, [this](float r) { SetFadeRatio(r); });
    if (stopAtEnd) {
        tween->OnComplete([this] { DoStop(); });
    }
    // The old tween is replaced here but not killed, so callers drop it first.
    fadeTweener = tween;
}

void SandStorm::OnWeatherStart(int fromWeatherType) {
    // A pending fade-out would hide this start when it ends.
    DropFade();
    if (Engine::GameObject* fx = fxObj.Get()) {
        fx->SetActive(true);
        CameraGroup* group = BrixCameraManager::CameraGrp();
        Engine::GameObject* rig = group != nullptr ? group->groupGo.Get() : nullptr;
        if (TargetFollower* f = follower.Get(); f != nullptr && rig != nullptr) {
            // Set again at every start, since the camera group may have changed; without a rig the
            // former target stays.
            f->Target = &rig->GetTransform();
        }
        // Clears the alpha before the tween's first step, so the sand does not flash at its former
        // strength.
        SetFadeRatio(0);
        Fade(0, 1, false);
    }
    BaseWeather::OnWeatherStart(fromWeatherType);
}

void SandStorm::OnWeatherStop(int /*toWeatherType*/) {
    // Sound and sand both take fadeTime, 3 seconds, and so end together.
    StopAudioSources(fadeTime);
    DropFade();
    Fade(1, 0, true);
}

void SandStorm::DoStop() {
    // Completing a fade-out calls DoStop once more from inside; both passes just leave the effect
    // hidden.
    ClearTweener();
    if (Engine::GameObject* fx = fxObj.Get()) {
        fx->SetActive(false);
    }
}

} // namespace BrixFramework::Weather
