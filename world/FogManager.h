#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "world/FogParam.h"

#include <vector>

namespace BrixFramework {

class FogProxy;
class FogVolume;

// Owns the scene fog: the scene's own fog blended with the fog volumes around the viewing position, scaled
// and tinted by the day/night cycle, or a forced setting in place of all of it. Writes the render settings
// only when the result moves noticeably.
class FogManager {
public:
    static void SetGlobalFogFactor(float factor);
    static float GetGlobalFogFactor();
    static void SetGlobalFogTint(Engine::Color tint);
    static Engine::Color GetGlobalFogTint();
    static void SetGlobalFogMinDist(float minFogStartDist, float minFogEndDist);
    static void ResetGlobalFogMinDist();
    static void EnableForcedFogParam(const FogParam& fogParam);
    static void DisableForcedFogParam();
    static void RegisterVolume(FogVolume* volume);
    static void UnRegisterVolume(FogVolume* volume);
    static void ActivateFogProxy(FogProxy* proxy);
    static void DeActivateFogProxy(FogProxy* proxy);
    static void ScheduleUpdate();
    static void UpdateFogParam();
    static void UpdateFogParam(Engine::Vector3 pos);
    static void ApplyFogParam(const FogParam& param);
    static void SaveFogParam(FogParam& param);

    static float MinFogStartDist();
    static float MinFogEndDist();
    static FogProxy* ActiveProxy();
    // The last blended result written.
    static const FogParam& LerpParam();

    // Fresh state; the scene-change subscription is made again on next use.
    static void ResetForTests();

private:
    struct State;
    static State& S();
};

} // namespace BrixFramework
