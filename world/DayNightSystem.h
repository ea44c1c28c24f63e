#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "kits/TweenerOf.h"
#include "world/DayNightChangedEvent.h"
#include "world/SceneDayNightProfile.h"

#include <array>
#include <memory>

namespace BrixFramework {

struct FogParam;

// The cycle of four day periods on the UTC clock plus a server offset: applies a new period's fog, tint and
// skybox, raises the change event, and blends fog factor and tint towards the next period during the last
// seconds of each period. Stepped by the scripts.
class DayNightSystem : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DayNightSystem"; }

    float DurationSunRise = 18;
    float DurationHighNoon = 18;
    float DurationSunSet = 18;
    float DurationMidNight = 18;
    float TimeSpeed = 1;
    float TransitionTime = 5;
    float MinFogNearDist = 4;
    float MinFogFarDist = 40;
    std::shared_ptr<SceneDayNightProfile> DefaultProfile;
    // Handlers take the index of the period that has begun.
    Engine::Event<int> DayNightChanged;

    // The system on the runtime-managers object, added there with a default profile on first use.
    static DayNightSystem* GetInstance();

    void SetServerTimeOffset(float timeOffset) { serverTimeOffset = timeOffset; }
    void DetermineSceneProfile();
    void PauseTime();
    void ResumeTime() { hasPaused = false; }
    bool IsPaused() const { return hasPaused; }
    // While frozen: moves the clock into period `index` (remainder 4; negative indices are an error).
    void SetCycleIndex(int index);
    int GetCycleIndex() const { return GetCurCycleIndex(GetCurCycleTime()); }
    void DisableEffects();
    void UpdateDayNightPeriod();
    void UpdateDayNightPeriodNow();
    void CheckConfig();

    float GetCurCycleTime() const;
    int GetCurCycleIndex(float curTime) const;
    void SetupCycleData();
    const std::shared_ptr<SceneDayNightProfile>& curSceneProfile() const { return sceneProfile; }
    int CurPeriodIndex() const { return curPeriodIndex; }
    bool IsPeriodBlending() const { return isPeriodBlending; }
    const std::array<float, 4>& PeriodArray() const { return periodArray; }
    // The running transition blend; null when none.
    const std::shared_ptr<Kits::TweenerOf<float>>& TransTweener() const { return transTweener; }
    // The one skybox copy the system writes.
    static Engine::Material* SkyboxCopy() { return gSkybox.get(); }

    static constexpr std::string_view TintProperty = "_DayNightTintInv";

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Blend {
        bool prevForceFog = false;
        bool nextForceFog = false;
        float prevFogFactor = 1;
        float nextFogFactor = 1;
        Engine::Color prevTintColor = Engine::Color::White();
        Engine::Color nextTintColor = Engine::Color::White();
    };

    bool ProfileGetAndClearDirty();
    TimePeriod* GetSceneConfigPeriodByIndex(int index) const;
    float GetScenePeriodFogFactorByIndex(int index) const;
    bool GetScenePeriodIfForceFogByIndex(int index) const;
    bool GetScenePeriodIfForceFogByIndex(int index, FogParam& param) const;
    Engine::Color GetScenePeriodTintColorByIndex(int index) const;
    void CompleteBlend();
    void ApplySkybox(const TimePeriod& period) const;
    static void SetTint(Engine::Color tint);
    void OnBlend(float x);

    static inline std::shared_ptr<Engine::Material> gSkybox;

    std::shared_ptr<SceneDayNightProfile> sceneProfile;
    bool hasPaused = false;
    float pausedTime = 0;
    bool forceUpdate = false;
    std::shared_ptr<Kits::TweenerOf<float>> transTweener;
    int curPeriodIndex = 0;
    bool isPeriodBlending = false;
    float serverTimeOffset = 0;
    std::array<float, 4> periodArray{};
    Blend blend;
};

} // namespace BrixFramework
