/*
 * Fades one global shader vector towards a target, with a single tween at a time. SetWindParams
 * starts from the value the shaders hold now, ChangeWind writes each step, and Stop drops the fade
 * and puts the resting value (0, 0, 0, 1) back at once.
 */
#include "world/Weather/WindManager.h"

#include "engine/assets/Shader.h"
#include "kits/Tween.h"

#include <cmath>

namespace BrixFramework::Weather {

WindManager::WindManager() : windParamsID(Engine::Shader::PropertyToID("_WindParams")) {}

void WindManager::SetWindParams(float x, float y, float z, float w) {
    targetWindParams = {x, y, z, w};
    // Reading the live value lets a call in mid-fade go on from where the wind is, without a jump.
    fadeFromWindParams = Engine::Shader::GetGlobalVector(windParamsID);
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        const float d = targetWindParams[i] - fadeFromWindParams[i];
        sum += d * d;
    }
    // A distance up to 0.05 is not worth a fade, and the global keeps its value: (0, 0, 0, 1) to
    // (0.03, 0, 0, 1) does nothing, to (0.3, 0.4, 0, 1) is 0.5 away and fades.
    if (std::sqrt(sum) <= 0.05f) {
        return;
    }
    // The callback holds a bare this, so the fade must be killed, as Stop does, before the manager
    // goes.
    fadeTweener = Kits::Tween::To(0, 1, 2, [this](float t) { ChangeWind(t); });
}

void WindManager::ChangeWind(float t) const {
    Engine::Vector4 v;
    for (int i = 0; i < 4; ++i) {
        // Linear: from 0 to 2, t = 0.25 gives 0.5.
        v[i] = fadeFromWindParams[i] + (targetWindParams[i] - fadeFromWindParams[i]) * t;
    }
    Engine::Shader::SetGlobalVector(windParamsID, v);
}

void WindManager::Stop() {
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
    targetWindParams = {0, 0, 0, 1};
    fadeFromWindParams = {0, 0, 0, 1};
    Engine::Shader::SetGlobalVector(windParamsID, {0, 0, 0, 1});
}

} // namespace BrixFramework::Weather
