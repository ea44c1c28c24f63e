/*
 * Runs a weather made of one particle effect taken from the weather resource. A start shows the
 * effect, hangs it on the camera rig and restores its emission; a stop cuts the emission and hides
 * the effect only after a delay, so that particles already in the air can live out. The delayed
 * call sits in fadeTweener, where a new start can cancel it.
 */
#include "world/Weather/FXWeather.h"

#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "kits/Tween.h"
#include "world/Weather/WeatherSystem.h"

namespace BrixFramework::Weather {

FXWeather::FXWeather(WeatherSystem& system, int type, std::string_view effectName) : BaseWeather(system) {
    WeatherType = type;
    fxGo = TakeEffect(effectName);
    if (!fxGo) {
        return;
    }
    fxPS = fxGo->GetComponent<Engine::ParticleSystem>();
    if (Engine::ParticleSystem* ps = fxPS.Get()) {
        // Read before a stop first sets the rate to 0, as a restart takes the rate from here.
        // Without a particle system the header's defaults of 4 and 100 stay.
        defaultStartLifetime = ps->main.startLifetimeMultiplier;
        defaultRateOverTimeMultiplier = ps->emission.rateOverTimeMultiplier;
    }
}

void FXWeather::SetEffectRateOverTime(float rateMult) {
    if (Engine::ParticleSystem* ps = fxPS.Get()) {
        ps->emission.rateOverTimeMultiplier = rateMult;
    }
}

void FXWeather::PlaceAheadOfCamera() {
    CameraGroup* group = BrixCameraManager::CameraGrp();
    Engine::GameObject* rig = group != nullptr ? group->groupGo.Get() : nullptr;
    Engine::GameObject* fx = fxGo.Get();
    if (rig == nullptr || fx == nullptr) {
        return;
    }
    Engine::Transform& t = rig->GetTransform();
    // The forward's horizontal part, not normalised.
    const Engine::Vector3 forward = t.Forward();
    // The steeper the view, the nearer the effect: a forward of (0, -0.6, 0.8) puts it 0.8 * 10 =
    // 8 units ahead, at the rig's own height.
    fx->GetTransform().SetPosition(t.Position() + Engine::Vector3{forward.x, 0, forward.z} * FORWARD_OFFSET);
    fx->GetTransform().SetParent(&t, true);
}

void FXWeather::OnWeatherStart(int fromWeatherType) {
    // A pending fade-out would hide this start when it ends.
    DropFade();
    if (Engine::GameObject* fx = fxGo.Get()) {
        fx->SetActive(true);
        PlaceAheadOfCamera();
        SetEffectRateOverTime(defaultRateOverTimeMultiplier);
    }
    BaseWeather::OnWeatherStart(fromWeatherType);
}

void FXWeather::OnWeatherStop(int /*toWeatherType*/) {
    // Sound and particles share one duration, so the sound reaches silence as the effect is
    // hidden.
    StopAudioSources(defaultStartLifetime);
    SetEffectRateOverTime(0);
    // A second stop starts the wait afresh; the earlier call would otherwise still hide the effect
    // at its old time.
    DropFade();
    fadeTweener = Kits::Tween::DelayedCall(defaultStartLifetime, [this] { DoStop(); });
}

void FXWeather::DoStop() {
    ClearTweener();
    if (Engine::GameObject* fx = fxGo.Get()) {
        // Taken back from the rig or the battle centre, so that it rests under the weather
        // resource until the next start.
        fx->GetTransform().SetParent(ResTransform(), true);
        fx->SetActive(false);
    }
}

void FXWeather::OnBattleModeChanged(bool isBattle) {
    BaseWeather::OnBattleModeChanged(isBattle);
    Engine::GameObject* fx = fxGo.Get();
    if (fx == nullptr) {
        return;
    }
    if (isBattle) {
        // Without a view centre the effect keeps its present parent and place.
        if (Engine::Transform* centre = weatherSystem->ViewCenterTransfrom.Get()) {
            fx->GetTransform().SetParent(centre, true);
            fx->GetTransform().SetLocalPosition(BATTLE_LOCAL_POS);
        }
    } else {
        PlaceAheadOfCamera();
    }
}

} // namespace BrixFramework::Weather
