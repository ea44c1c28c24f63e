/*
 * Blends the fog of overlapping box volumes with the scene's own fog and writes the result to the
 * render settings. Setters and volume registration mark the state dirty through ScheduleUpdate.
 * With an active proxy the change waits for the next UpdateFogParam call; without one it is
 * computed at once for the default position. Forced fog bypasses the blend until it is disabled.
 * All of this shares one static State, reached through S().
 */
#include "world/FogManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "entity/EntityController.h"
#include "world/FogProxy.h"
#include "world/FogVolume.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework {

// sSavedParam is the scene's fog, taken when the active scene changes, and sLerpParam is the last
// blend written. sCachedPosition is where that blend was last computed.
struct FogManager::State {
    bool sForceUpdate = false;
    FogParam sLerpParam;
    FogParam sSavedParam;
    FogParam sForcedParam;
    Engine::Vector3 sCachedPosition;
    Engine::Ref<FogProxy> sFogProxy;
    std::vector<Engine::Ref<FogVolume>> sFogVolumeList;
    float sFogFactor = 1;
    bool sUseForcedParam = false;
    // The first blend after forced fog writes whatever it finds: the render settings hold the forced values.
    bool leftForcedParam = false;
    Engine::Color sFogTint = Engine::Color::White();
    float sMinFogStartDist = 0;
    float sMinFogEndDist = 20;
    int sceneHandler = -1;
};

namespace {

// The local player carries the fog proxy that moves the fog with it.
const bool playerFogEntered = (
    Quern::Entity::EntityController::localPlayerFog =
        [](Engine::GameObject& go, bool isLocalPlayer) {
            // An object that is not the local player loses any proxy it carries, so it cannot
            // drive the fog.
            if (isLocalPlayer) {
                go.GetOrAddComponent<FogProxy>().SetEnabled(true);
            } else if (auto* fog = go.GetComponent<FogProxy>()) {
                Engine::Object::Destroy(fog);
            }
        },
    true);

} // namespace

namespace {

// Kept outside State so that clearing it makes the next S() call rebuild everything.
bool initialised = false;

// x (or z) weight of a position in a box: 0 outside or on a face, rising to 1 over `transition`.
float AxisWeight(float p, float centre, float half, float transition) {
    const float low = centre - half;
    const float high = centre + half;
    // Past this test both distances to the faces are above 0. With centre 0, half 10 and
    // transition 4, position 7 gives 3 / 4 = 0.75, while position 2 gives 8 / 4, capped at 1.
    if (!(low < p && p < high)) {
        return 0;
    }
    return std::min(1.0f, std::min(p - low, high - p) / transition);
}

// acc + c x w, all four components.
void AddWeighted(Engine::Color& acc, const Engine::Color& c, float w) {
    acc = {acc.r + c.r * w, acc.g + c.g * w, acc.b + c.b * w, acc.a + c.a * w};
}

float ColorDistance(const Engine::Color& a, const Engine::Color& b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return std::sqrt(r * r + g * g + bl * bl + al * al);
}

} // namespace

FogManager::State& FogManager::S() {
    static State state;
    if (!initialised) {
        // Set before the handler is registered, so a nested S() call cannot register a second one.
        initialised = true;
        state = State{};
        state.sceneHandler = Engine::SceneManager::AddActiveChangedHandler(
            [](Engine::Scene*, Engine::Scene&) { SaveFogParam(S().sSavedParam); });
    }
    return state;
}

void FogManager::ResetForTests() {
    if (initialised) {
        // The handler goes while initialised is still true; otherwise S() would build a new state
        // and register again.
        Engine::SceneManager::RemoveHandler(S().sceneHandler);
    }
    initialised = false;
}

void FogManager::SetGlobalFogFactor(float factor) {
    S().sFogFactor = factor;
    ScheduleUpdate();
}

float FogManager::GetGlobalFogFactor() {
    return S().sFogFactor;
}

void FogManager::SetGlobalFogTint(Engine::Color tint) {
    S().sFogTint = tint;
    ScheduleUpdate();
}

Engine::Color FogManager::GetGlobalFogTint() {
    return S().sFogTint;
}

void FogManager::SetGlobalFogMinDist(float minFogStartDist, float minFogEndDist) {
    State& s = S();
    s.sMinFogStartDist = std::max(minFogStartDist, 0.0f);
    // The end stays at least 1 beyond the start: (5, 3) is stored as 5 and 6, and (-2, 0) as 0 and
    // 1.
    s.sMinFogEndDist = std::max(minFogEndDist, s.sMinFogStartDist + 1);
    ScheduleUpdate();
}

void FogManager::ResetGlobalFogMinDist() {
    S().sMinFogStartDist = 0;
    S().sMinFogEndDist = 20;
    ScheduleUpdate();
}

void FogManager::EnableForcedFogParam(const FogParam& fogParam) {
    S().sForcedParam = fogParam;
    S().sUseForcedParam = true;
    ScheduleUpdate();
}

void FogManager::DisableForcedFogParam() {
    State& s = S();
    // Only a real exit from forced fog sets the flag. sLerpParam still holds the old blend, so an
    // unchanged result would otherwise be skipped and the forced values would stay on screen.
    if (s.sUseForcedParam) {
        s.leftForcedParam = true;
    }
    s.sUseForcedParam = false;
    ScheduleUpdate();
}

void FogManager::RegisterVolume(FogVolume* volume) {
    // Duplicates are not filtered: a volume registered twice weighs double until UnRegisterVolume
    // removes both entries.
    S().sFogVolumeList.emplace_back(volume);
    ScheduleUpdate();
}

void FogManager::UnRegisterVolume(FogVolume* volume) {
    // References to volumes that no longer exist are swept out as well.
    std::erase_if(S().sFogVolumeList,
                  [volume](const Engine::Ref<FogVolume>& v) { return !v || v.Get() == volume; });
    ScheduleUpdate();
}

void FogManager::ActivateFogProxy(FogProxy* proxy) {
    State& s = S();
    if (s.sFogProxy.Get() == proxy) {
        return;
    }
    FogProxy* previous = s.sFogProxy.Get();
    // The new proxy is stored before the old one is disabled, so a DeActivateFogProxy call for the
    // old one during that step leaves the new one in place.
    s.sFogProxy = proxy;
    if (previous != nullptr) {
        previous->SetEnabled(false);
    }
}

void FogManager::DeActivateFogProxy(FogProxy* proxy) {
    State& s = S();
    if (proxy == nullptr || s.sFogProxy.Get() != proxy) {
        return;
    }
    // Cleared first, so a repeated call for the same proxy during SetEnabled returns early.
    s.sFogProxy = nullptr;
    proxy->SetEnabled(false);
}

void FogManager::ScheduleUpdate() {
    S().sForceUpdate = true;
    if (!S().sFogProxy) {
        UpdateFogParam();
    }
}

void FogManager::UpdateFogParam() {
    UpdateFogParam(Engine::Vector3{});
}

void FogManager::UpdateFogParam(Engine::Vector3 pos) {
    State& s = S();
    if (s.sUseForcedParam) {
        // Forced values are written once per scheduled change, not on each call.
        if (s.sForceUpdate) {
            s.sForceUpdate = false;
            ApplyFogParam(s.sForcedParam);
        }
        return;
    }
    // Moves under half a unit from the last computed position are ignored unless something was
    // scheduled.
    if (!s.sForceUpdate && (pos - s.sCachedPosition).Magnitude() < 0.5f) {
        return;
    }
    s.sForceUpdate = false;
    s.sCachedPosition = pos;

    Engine::Color colour{0, 0, 0, 0};
    float start = 0;
    float end = 0;
    float weight = 0;
    for (const auto& ref : s.sFogVolumeList) {
        FogVolume* volume = ref.Get();
        auto* box = volume != nullptr ? volume->GetGameObject().GetComponent<Engine::BoxCollider>() : nullptr;
        if (box == nullptr) {
            continue;
        }
        // The test runs in the volume's local space, so a rotated box works and transitionDist is
        // in local units. Height is ignored; the weaker of the x and z weights counts.
        const Engine::Vector3 p = volume->GetTransform().InverseTransformPoint(pos);
        const Engine::Vector3 c = box->Center();
        const Engine::Vector3 h = box->Size() * 0.5f;
        const float w = std::min(AxisWeight(p.x, c.x, h.x, volume->transitionDist),
                                 AxisWeight(p.z, c.z, h.z, volume->transitionDist));
        AddWeighted(colour, volume->fogParam.fogColor, w);
        start += w * volume->fogParam.fogStart;
        end += w * volume->fogParam.fogEnd;
        weight += w;
    }
    // The scene's fog fills what the volumes leave. A weight of 0.25 with end 40 over a scene end
    // of 100 gives 10 + 75 = 85. Two full volumes with ends 40 and 60 sum to 100, divided by
    // weight 2: 50. The weight is at least 1 here, so the divisions hold.
    if (weight < 1) {
        const float rest = 1 - weight;
        AddWeighted(colour, s.sSavedParam.fogColor, rest);
        start += rest * s.sSavedParam.fogStart;
        end += rest * s.sSavedParam.fogEnd;
        weight = 1;
    }
    const Engine::Color& t = s.sFogTint;
    const Engine::Color result{colour.r / weight * t.r, colour.g / weight * t.g, colour.b / weight * t.b,
                               colour.a / weight * t.a};
    // The minimum distances apply after the factor: an end of 85 at factor 0.2 is 17, raised to
    // the default minimum of 20.
    const float resultStart = std::max(start / weight * s.sFogFactor, s.sMinFogStartDist);
    const float resultEnd = std::max(end / weight * s.sFogFactor, s.sMinFogEndDist);
    // Compared with the last blend written, not the last computed, so small drifts add up until
    // one passes a threshold.
    const bool moved = ColorDistance(result, s.sLerpParam.fogColor) > 0.01f ||
                       std::abs(resultStart - s.sLerpParam.fogStart) > 0.1f ||
                       std::abs(resultEnd - s.sLerpParam.fogEnd) > 0.1f;
    if (!moved && !s.leftForcedParam) {
        return;
    }
    s.leftForcedParam = false;
    // Mode and density are not blended; they keep the values sLerpParam was created with.
    s.sLerpParam.fogColor = result;
    s.sLerpParam.fogStart = resultStart;
    s.sLerpParam.fogEnd = resultEnd;
    ApplyFogParam(s.sLerpParam);
}

void FogManager::ApplyFogParam(const FogParam& param) {
    Engine::RenderSettings::fogMode = param.fogMode;
    Engine::RenderSettings::fogColor = param.fogColor;
    Engine::RenderSettings::fogDensity = param.fogDensity;
    Engine::RenderSettings::fogStartDistance = param.fogStart;
    Engine::RenderSettings::fogEndDistance = param.fogEnd;
}

void FogManager::SaveFogParam(FogParam& param) {
    // Mode and density are left alone, as the blend reads only these three from the saved fog.
    param.fogColor = Engine::RenderSettings::fogColor;
    param.fogStart = Engine::RenderSettings::fogStartDistance;
    param.fogEnd = Engine::RenderSettings::fogEndDistance;
}

float FogManager::MinFogStartDist() {
    return S().sMinFogStartDist;
}

float FogManager::MinFogEndDist() {
    return S().sMinFogEndDist;
}

FogProxy* FogManager::ActiveProxy() {
    return S().sFogProxy.Get();
}

const FogParam& FogManager::LerpParam() {
    // While fog is forced this is still the last blend, not the forced values.
    return S().sLerpParam;
}

} // namespace BrixFramework

namespace {

const bool resetRegistered = Engine::ResetRegistry::Add("BrixFramework::FogManager",
                                                        [] { BrixFramework::FogManager::ResetForTests(); });

} // namespace
