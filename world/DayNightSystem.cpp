/*
 * Turns clock time into a position in a repeating four-period cycle and drives global fog, tint,
 * skybox and bloom from it. Each call of UpdateDayNightPeriod finds the current period, applies
 * its settings if it is new or an update is forced, and starts a tween to the next period near the
 * end. Values come from the scene's profile or the default one. The cumulative periodArray
 * underlies all the time lookups, so SetupCycleData must run after a duration or speed changes.
 */
#include "world/DayNightSystem.h"

#include "camera/BrixCameraManager.h"
#include "engine/assets/Shader.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "foundation/GameRoot.h"
#include "foundation/IGameRoot.h"
#include "kits/Tween.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "world/FogManager.h"
#include "world/FogParam.h"
#include "world/SceneConfig.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace BrixFramework {

namespace {

// The shader property holds the tint inverted, so a black value there means a white tint, which
// changes nothing. The same function converts both ways.
Engine::Color WhiteMinus(Engine::Color c) {
    return {1 - c.r, 1 - c.g, 1 - c.b, 1 - c.a};
}

Engine::Color Lerp(Engine::Color a, Engine::Color b, float x) {
    return {a.r + (b.r - a.r) * x, a.g + (b.g - a.g) * x, a.b + (b.b - a.b) * x, a.a + (b.a - a.a) * x};
}

} // namespace

// Returns null while there is no game root or managers object, so callers must check the result.
DayNightSystem* DayNightSystem::GetInstance() {
    auto* game = Quern::GameRoot::As<Quern::IGameRoot>();
    Engine::GameObject* managers = game != nullptr ? game->GetRuntimeManagerGO() : nullptr;
    if (managers == nullptr) {
        return nullptr;
    }
    if (auto* existing = managers->GetComponent<DayNightSystem>()) {
        return existing;
    }
    auto profile = std::make_shared<SceneDayNightProfile>();
    auto& system = managers->AddComponent<DayNightSystem>();
    system.DefaultProfile = std::move(profile);
    return &system;
}

// The period table must be ready before DetermineSceneProfile, which runs an update at once. The
// index -1 matches no period, so that update counts as a change and raises the event.
void DayNightSystem::OnEnable() {
    SetupCycleData();
    curPeriodIndex = -1;
    isPeriodBlending = false;
    DetermineSceneProfile();
}

void DayNightSystem::OnDisable() {
    DisableEffects();
}

void DayNightSystem::OnApplicationPause(bool paused) {
    if (!paused) {
        UpdateDayNightPeriodNow();
    }
}

void DayNightSystem::SetupCycleData() {
    const float durations[4] = {DurationSunRise, DurationHighNoon, DurationSunSet, DurationMidNight};
    for (int i = 0; i < 4; ++i) {
        periodArray[i] = durations[i] / TimeSpeed;
    }
    // Turns lengths into end times: four durations of 18 at speed 1 give 18, 36, 54 and 72, and at
    // speed 2 they give 9, 18, 27 and 36.
    for (int i = 1; i < 4; ++i) {
        periodArray[i] += periodArray[i - 1];
    }
    FogManager::SetGlobalFogMinDist(MinFogNearDist, MinFogFarDist);
}

// Raises values that are too small, then rebuilds the table. The speed floor also keeps the
// division in SetupCycleData away from zero. The near distance is settled before the far one that
// depends on it: near 4 with far 10 gives far 24.
void DayNightSystem::CheckConfig() {
    for (float* d : {&DurationSunRise, &DurationHighNoon, &DurationSunSet, &DurationMidNight}) {
        if (*d < 10) {
            *d = 10;
        }
    }
    if (TimeSpeed < 0.1f) {
        TimeSpeed = 0.1f;
    }
    if (TransitionTime < 1) {
        TransitionTime = 1;
    }
    if (MinFogNearDist < 0) {
        MinFogNearDist = 0;
    }
    if (MinFogFarDist <= MinFogNearDist + 20) {
        MinFogFarDist = MinFogNearDist + 20;
    }
    SetupCycleData();
}

float DayNightSystem::GetCurCycleTime() const {
    if (hasPaused) {
        return pausedTime;
    }
    const auto since = Engine::SystemClock::Now().time_since_epoch();
    // Seconds since the epoch need double, as a float of that size moves in steps of many seconds.
    const double t = std::chrono::duration<double>(since).count() + static_cast<double>(serverTimeOffset);
    const double length = periodArray[3];
    // Written as a negation so that a NaN length also ends here.
    if (!(length > 0)) {
        return 0;
    }
    // Floor keeps the result positive even for a negative time: with length 72, -10 becomes 62.
    const double cycle = t - std::floor(t / length) * length;
    // Rounding to float can reach the length itself: that is the cycle's start.
    const float result = static_cast<float>(cycle);
    return result < periodArray[3] ? result : 0;
}

// A time equal to an end belongs to the following period: with ends 18 and 36, 18 gives index 1.
// Times past the last end fall back to 0.
int DayNightSystem::GetCurCycleIndex(float curTime) const {
    for (int i = 0; i < 4; ++i) {
        if (curTime < periodArray[i]) {
            return i;
        }
    }
    return 0;
}

void DayNightSystem::DetermineSceneProfile() {
    SceneConfig* config = SceneConfig::Find();
    sceneProfile = config != nullptr && config->DayNightProfile ? config->DayNightProfile : DefaultProfile;
    forceUpdate = true;
    UpdateDayNightPeriod();
}

void DayNightSystem::PauseTime() {
    // GetCurCycleTime returns the stored time while paused, so the flag is dropped first to read
    // the live clock. Pausing twice therefore freezes at the later moment.
    hasPaused = false;
    pausedTime = GetCurCycleTime();
    hasPaused = true;
}

void DayNightSystem::SetCycleIndex(int index) {
    if (!hasPaused || periodArray[3] <= 0) {
        return;
    }
    index %= 4;
    if (index < 0) {
        // The remainder keeps its sign: the period table has no such entry.
        throw std::out_of_range("Index was outside the bounds of the array.");
    }
    // Picks the middle of the period: with ends 18 and 36, index 1 gives 27. Period 0 has no
    // earlier end and uses the middle of the part before its blend: (18 - 5) / 2 = 6.5.
    if (index > 0) {
        pausedTime = (periodArray[index - 1] + periodArray[index]) * 0.5f;
    } else {
        pausedTime = std::max(0.0f, (periodArray[0] - TransitionTime) * 0.5f);
    }
    forceUpdate = true;
    UpdateDayNightPeriod();
}

void DayNightSystem::DisableEffects() {
    // The blend ends first, or its tween could write over the neutral values set below.
    CompleteBlend();
    FogManager::SetGlobalFogFactor(1);
    FogManager::ResetGlobalFogMinDist();
    FogManager::DisableForcedFogParam();
    FogManager::SetGlobalFogTint(Engine::Color::White());
    Engine::Shader::SetGlobalColor(TintProperty, Engine::Color::Black());
}

void DayNightSystem::UpdateDayNightPeriodNow() {
    forceUpdate = true;
    UpdateDayNightPeriod();
}

void DayNightSystem::UpdateDayNightPeriod() {
    if (!IsEnabled()) {
        return;
    }
    const float curTime = GetCurCycleTime();
    const int index = GetCurCycleIndex(curTime);
    const float periodEnd = periodArray[index];
    const float windowStart = std::max(0.0f, periodEnd - TransitionTime);
    if (!forceUpdate) {
        // Reading the dirty flag clears it, so one profile edit causes one forced update.
        forceUpdate = ProfileGetAndClearDirty();
    }
    bool changed = index != curPeriodIndex;

    if (forceUpdate || changed) {
        isPeriodBlending = false;
        // Completing the old blend may still write its final values, so this comes before the new
        // period's settings.
        CompleteBlend();
        FogParam forced;
        if (GetScenePeriodIfForceFogByIndex(index, forced)) {
            FogManager::EnableForcedFogParam(forced);
        } else {
            FogManager::DisableForcedFogParam();
            // The global factor is the reciprocal of the profile's: 2 becomes 0.5.
            FogManager::SetGlobalFogFactor(1 / GetScenePeriodFogFactorByIndex(index));
        }
        SetTint(GetScenePeriodTintColorByIndex(index));
    } else {
        changed = false;
    }

    // With an end of 18 and a transition of 5, the blend starts after 13 and runs 4.9 seconds,
    // finishing just before the change. A paused clock never reaches the change, so no blend
    // starts then.
    if (curTime > windowStart && !hasPaused && !isPeriodBlending) {
        isPeriodBlending = true;
        const int next = (index + 1) % 4;
        // Starting values are read back from the global state, so the blend continues from what is
        // on screen.
        blend.prevFogFactor = FogManager::GetGlobalFogFactor();
        blend.nextFogFactor = 1 / GetScenePeriodFogFactorByIndex(next);
        blend.prevForceFog = GetScenePeriodIfForceFogByIndex(index);
        blend.nextForceFog = GetScenePeriodIfForceFogByIndex(next);
        blend.prevTintColor = WhiteMinus(Engine::Shader::GetGlobalColor(TintProperty));
        blend.nextTintColor = GetScenePeriodTintColorByIndex(next);
        transTweener =
            Kits::Tween::To(0, 1, (periodEnd - windowStart) - 0.1f, [this](float x) { OnBlend(x); });
    }

    // An ordinary step stops here; the skybox, bloom and event below are for changes and forced
    // updates.
    if (!changed && !forceUpdate) {
        forceUpdate = false;
        curPeriodIndex = index;
        return;
    }
    if (const TimePeriod* period = GetSceneConfigPeriodByIndex(index)) {
        ApplySkybox(*period);
    }
    // Only midnight uses the night bloom.
    if (Engine::Camera* cam = BrixCameraManager::GetMainCamera()) {
        if (auto* pp = cam->GetGameObject().GetComponent<PostProcessing::PostProcessingBehaviour>()) {
            pp->SetUseNightProfile(index == 3);
        }
    }
    // State is stored before the event, so a handler that calls UpdateDayNightPeriod does not
    // raise the same change again. A forced update within the same period raises no event.
    forceUpdate = false;
    curPeriodIndex = index;
    if (changed) {
        DayNightChanged.Invoke(index);
    }
}

// Writes to one shared copy, so the profile's own material is not modified. A period without a
// skybox leaves the previous one in place.
void DayNightSystem::ApplySkybox(const TimePeriod& period) const {
    Engine::Material* source = period.Skybox.Get();
    if (source == nullptr) {
        return;
    }
    if (!gSkybox || gSkybox->WasDestroyed()) {
        gSkybox = std::make_shared<Engine::Material>(*source);
    } else {
        gSkybox->SetShader(source->GetShader());
    }
    // The copy overwrites all properties, so the period's own tint, exposure and rotation must
    // follow it.
    gSkybox->CopyPropertiesFromMaterial(*source);
    gSkybox->SetColor("_Tint", period.SkyboxTintColor);
    gSkybox->SetFloat("_Exposure", period.SkyboxExposure);
    gSkybox->SetFloat("_Rotation", period.SkyboxRotation);
    Engine::RenderSettings::skybox = gSkybox;
    Engine::RenderSettings::UpdateEnvironment();
}

void DayNightSystem::OnBlend(float x) {
    // Forced fog on either side switches at the period change instead of blending. Otherwise, from
    // 1 to 0.5 at x = 0.25 gives 0.875.
    if (!blend.prevForceFog && !blend.nextForceFog && blend.prevFogFactor != blend.nextFogFactor) {
        FogManager::SetGlobalFogFactor((1 - x) * blend.prevFogFactor + x * blend.nextFogFactor);
    }
    if (blend.prevTintColor != blend.nextTintColor) {
        SetTint(Lerp(blend.prevTintColor, blend.nextTintColor, x));
    }
}

void DayNightSystem::SetTint(Engine::Color tint) {
    FogManager::SetGlobalFogTint(tint);
    Engine::Shader::SetGlobalColor(TintProperty, WhiteMinus(tint));
}

void DayNightSystem::CompleteBlend() {
    // Moving the pointer out empties the member first, so a nested call made during Complete finds
    // no tween to end.
    if (auto tween = std::move(transTweener)) {
        tween->Complete();
        tween->Kill();
    }
}

bool DayNightSystem::ProfileGetAndClearDirty() {
    if (!sceneProfile || !sceneProfile->IsDirty()) {
        return false;
    }
    sceneProfile->ClearDirty();
    return true;
}

// Null without a profile; the getters below then fall back to factor 1, no forced fog and a white
// tint.
TimePeriod* DayNightSystem::GetSceneConfigPeriodByIndex(int index) const {
    return sceneProfile ? &sceneProfile->GetPeriodByIndex(index) : nullptr;
}

float DayNightSystem::GetScenePeriodFogFactorByIndex(int index) const {
    const TimePeriod* p = GetSceneConfigPeriodByIndex(index);
    return p != nullptr ? p->FogFactor : 1;
}

bool DayNightSystem::GetScenePeriodIfForceFogByIndex(int index) const {
    const TimePeriod* p = GetSceneConfigPeriodByIndex(index);
    return p != nullptr && p->ForceFogParam;
}

// Fills param even when the result is false, so callers must go by the return value. Without a
// profile, param is left untouched.
bool DayNightSystem::GetScenePeriodIfForceFogByIndex(int index, FogParam& param) const {
    const TimePeriod* p = GetSceneConfigPeriodByIndex(index);
    if (p == nullptr) {
        return false;
    }
    param.fogMode = p->FogMode;
    param.fogColor = p->FogColor;
    param.fogStart = p->FogStartDist;
    param.fogEnd = p->FogEndDist;
    param.fogDensity = p->FogDensity;
    return p->ForceFogParam;
}

Engine::Color DayNightSystem::GetScenePeriodTintColorByIndex(int index) const {
    const TimePeriod* p = GetSceneConfigPeriodByIndex(index);
    return p != nullptr ? p->TintColor : Engine::Color::White();
}

} // namespace BrixFramework
