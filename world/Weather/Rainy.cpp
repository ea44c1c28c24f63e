/*
 * Adds ground ripples to the particle rain. The ripples live under the view centre while it rains
 * and return to the weather resource when it stops, whereas the particles follow the base class's
 * own placement. Starts, battle switches and changes of the view centre all parent the ripples
 * first and then place them, because the fallback position is relative to the parent.
 */
#include "world/Weather/Rainy.h"

#include "touch/TouchDelegate.h"
#include "world/Weather/WeatherSystem.h"

namespace BrixFramework::Weather {

Rainy::Rainy(WeatherSystem& system, float rainBrightness) : FXWeather(system, 401, "RainEffect") {
    defaultBrightness = rainBrightness;
    Engine::Transform* res = ResTransform();
    if (Engine::Transform* wave = res != nullptr ? res->Find("RainWaveEffect") : nullptr) {
        rainWaveObj = wave;
        // The ripples' sounds join the same list as the rain's, so both fade together.
        AddAudioSources(&wave->GetGameObject(), true);
    }
}

void Rainy::PlaceRainWave() {
    Engine::Transform* wave = rainWaveObj.Get();
    if (wave == nullptr) {
        return;
    }
    // In battle the ripples sit just above the battle ground straight below the view centre.
    if (const Engine::Transform* centre = weatherSystem->ViewCenterTransfrom.Get();
        centre != nullptr && IsInBattleMode()) {
        const Engine::Vector3 at = centre->Position();
        // The ray starts at height 100 and is 100 long, so it finds ground between heights 100 and
        // 0. A centre at (3, 20, 5) casts from (3, 100, 5); a hit at (3, 4, 5) puts the ripples at
        // (3, 4.2, 5).
        const Engine::Ray down{{at.x, GroundRayHeight, at.z}, {0, -1, 0}};
        if (Engine::Vector3 hit; TouchDelegate::NavMeshRaycast(down, GroundRayHeight, 1, hit, 1, 0)) {
            wave->SetPosition(hit + RainWaveOffset);
            return;
        }
    }
    // Used outside battle, without a centre or when the ray hits nothing: 0.2 above the parent's
    // origin along its own axis.
    wave->SetLocalPosition(RainWaveOffset);
}

void Rainy::OnWeatherStart(int fromWeatherType) {
    Engine::Transform* wave = rainWaveObj.Get();
    if (Engine::Transform* centre = weatherSystem->ViewCenterTransfrom.Get();
        wave != nullptr && centre != nullptr) {
        wave->SetParent(centre, true);
        PlaceRainWave();
        wave->GetGameObject().SetActive(true);
    }
    FXWeather::OnWeatherStart(fromWeatherType);
}

void Rainy::DoStop() {
    if (Engine::Transform* wave = rainWaveObj.Get()) {
        wave->SetParent(ResTransform(), true);
        wave->GetGameObject().SetActive(false);
    }
    FXWeather::DoStop();
}

void Rainy::OnBattleModeChanged(bool isBattle) {
    // Must come first: it stores the battle mode that PlaceRainWave reads.
    FXWeather::OnBattleModeChanged(isBattle);
    Engine::Transform* wave = rainWaveObj.Get();
    if (Engine::Transform* centre = weatherSystem->ViewCenterTransfrom.Get();
        wave != nullptr && centre != nullptr) {
        wave->SetParent(centre, true);
        PlaceRainWave();
    }
}

void Rainy::OnViewCenterChanged() {
    Engine::Transform* wave = rainWaveObj.Get();
    if (wave == nullptr) {
        return;
    }
    if (Engine::Transform* centre = weatherSystem->ViewCenterTransfrom.Get()) {
        wave->SetParent(centre, true);
        PlaceRainWave();
    } else {
        // With no centre left, the ripples move back under the resource; whether they are active
        // does not change.
        wave->SetParent(ResTransform(), true);
    }
}

} // namespace BrixFramework::Weather
