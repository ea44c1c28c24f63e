/*
 * Drives the intensity of a cloud shadow effect up when the weather starts and down to zero when
 * it stops. The constructor takes the effect object and remembers its intensity as the level to
 * fade up to. Both directions go through FadeShadow, and only the fade-out ends in DoStop, which
 * hides the object.
 */
#include "world/Weather/WorldCloudy.h"

#include "foundation/settings/GameQualitySettings.h"
#include "kits/Tween.h"
#include "world/Weather/WeatherSystem.h"

namespace BrixFramework::Weather {

WorldCloudy::WorldCloudy(WeatherSystem& system) : BaseWeather(system) {
    WeatherType = WeatherSystem::WEATHER_TYPE_WORLDCLOUDY;
    sscsGo = TakeEffect("ScreenSpaceCloudShadow");
    if (!sscsGo) {
        return;
    }
    sscs = sscsGo->GetComponent<ScreenSpaceCloudShadow>();
    if (sscs) {
        // Read before any fade changes it; this is the full strength that OnWeatherStart returns
        // to.
        defaultShadowInten = sscs->shadowIntensity;
    }
}

void WorldCloudy::FadeShadow(float to, bool stopAtEnd) {
    ScreenSpaceCloudShadow* shadow = sscs.Get();
    // Without a shadow fadeTweener is left as it was, which is how OnWeatherStop learns that no
    // fade began.
    if (shadow == nullptr) {
        return;
    }
    // The tween holds a Ref, so a step after the shadow's destruction finds null and does nothing.
    Engine::Ref<ScreenSpaceCloudShadow> ref(shadow);
    auto tween = Kits::Tween::To(shadow->shadowIntensity, to, fadeTime, [ref](float v) {
        if (ScreenSpaceCloudShadow* s = ref.Get()) {
            s->SetShadowIntensity(v);
        }
    });
    if (stopAtEnd) {
        tween->OnComplete([this] { DoStop(); });
    }
    fadeTweener = tween;
}

void WorldCloudy::OnWeatherStart(int fromWeatherType) {
    // Below level 2 the base start is skipped as well.
    if (GameQualitySettings::qualityLevel() < 2) {
        return;
    }
    // A pending fade-out would hide this start when it ends.
    DropFade();
    if (Engine::GameObject* go = sscsGo.Get()) {
        go->SetActive(true);
        if (ScreenSpaceCloudShadow* shadow = sscs.Get()) {
            // FadeShadow starts from the intensity at the time of its call, so the zero has to be
            // set before it.
            shadow->SetShadowIntensity(0);
        }
        FadeShadow(defaultShadowInten, false);
    }
    BaseWeather::OnWeatherStart(fromWeatherType);
}

void WorldCloudy::OnWeatherStop(int /*toWeatherType*/) {
    StopAudioSources(fadeTime);
    // Two tweens would drive the intensity: the start fade goes first.
    DropFade();
    FadeShadow(0, true);
    // With no fade there is no completion to call DoStop, so it is called here.
    if (!fadeTweener) {
        DoStop();
    }
}

void WorldCloudy::DoStop() {
    ClearTweener();
    if (Engine::GameObject* go = sscsGo.Get()) {
        go->SetActive(false);
    }
}

void WorldCloudy::OnBattleModeChanged(bool isBattle) {
    BaseWeather::OnBattleModeChanged(isBattle);
    if (Engine::GameObject* go = sscsGo.Get()) {
        // Hides or shows the object at once, with no fade of its own.
        go->SetActive(!isBattle);
    }
}

} // namespace BrixFramework::Weather
