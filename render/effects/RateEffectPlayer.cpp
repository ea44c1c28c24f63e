/*
 * Drives one float of the effect's material, either at once or as a linear glide. setRate converts
 * a fraction and passes it to directSetRate, which writes the value or starts Glide on the
 * QResourceModule host; both end in Write, which keeps nowRate and the material in step. Without a
 * material only the rate and the property name are stored, and TurnOnEffController applies them
 * later.
 */
#include "render/effects/RateEffectPlayer.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/loaders/QResourceModule.h"
#include "render/effects/EffectController.h"

#include <algorithm>
#include <cmath>

namespace BrixFramework::EffectSystem {

void RateEffectPlayer::setRate(float targetValue, float costTime, std::string_view rateName) {
    // Outside 0..1 the mapping has no value; the target is clamped so the material never gets NaN.
    const float t = std::clamp(targetValue, 0.0f, 1.0f);
    // The result runs from 0 to 1 but not evenly: 0 gives 0, 0.25 gives acos(0.5) / pi = 1/3, 0.5
    // gives 0.5 and 1 gives 1.
    directSetRate(std::acos((0.5f - t) * 2.0f) / 3.1415927f, costTime, rateName);
}

void RateEffectPlayer::Write(float rate) {
    nowRate = rate;
    if (Engine::Material* m = effMate.Get()) {
        m->SetFloat(Engine::PropertyId(mateRateName), rate);
    }
}

Engine::Routine RateEffectPlayer::Glide(float target, float costTime) {
    Engine::Ref<RateEffectPlayer> self(this);
    const float startTime = Engine::Time::TimeSinceStart();
    const float startRate = nowRate;
    // costTime must be above zero here; directSetRate writes at once for other values.
    const float speed = (target - startRate) / costTime;
    while (self && Engine::Time::TimeSinceStart() < startTime + costTime) {
        // Worked out from the start and not from the last step, so frame lengths do not matter:
        // from 0.2 to 0.8 in 2 seconds the speed is 0.3, and after 1 second the rate is 0.5.
        self->Write(startRate + (Engine::Time::TimeSinceStart() - startTime) * speed);
        co_await Engine::NextFrame{};
    }
    if (self) {
        // The last step in the loop falls short of the target, so the exact value is written at
        // the end.
        self->Write(target);
        self->runningCo = {};
    }
}

void RateEffectPlayer::directSetRate(float targetValue, float costTime, std::string_view rateName) {
    mateRateName = rateName;
    if (!effMate) {
        nowRate = targetValue;
        return;
    }
    Quern::QResourceModule* host = Quern::QResourceModule::Instance();
    if (runningCo && host != nullptr) {
        // A glide still running would overwrite the new value on its next frame.
        host->StopRoutine(runningCo);
    }
    runningCo = {};
    if (costTime <= 0 || !IsActiveAndEnabled() || host == nullptr || !host->IsActiveAndEnabled()) {
        Write(targetValue);
        return;
    }
    runningCo = host->StartRoutine(Glide(targetValue, costTime));
}

void RateEffectPlayer::TurnOnEffController(EffectController* controller) {
    LazyEffectPlayer::TurnOnEffController(controller);
    EffectController* current = Current();
    if (current == nullptr) {
        return;
    }
    for (Engine::MeshRenderer* r : current->GetGameObject().GetComponentsInChildren<Engine::MeshRenderer>()) {
        effMate = r->GetMaterial();
        break;
    }
    // A duration of 0 writes the stored rate to the new material at once.
    directSetRate(nowRate, 0, mateRateName);
}

void RateEffectPlayer::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    if (R::Find("RateEffectPlayer") != nullptr) {
        return;
    }
    LazyEffectPlayer::RegisterFields();
    R::Type& type = R::RegisterType<RateEffectPlayer>("RateEffectPlayer");
    R::AddField(type, "EffectPath", &RateEffectPlayer::EffectPath);
    R::AddField(type, "PlayOnEnable", &RateEffectPlayer::PlayOnEnable);
    R::AddField(type, "IsSync", &RateEffectPlayer::IsSync);
    R::AddField(type, "mateRateName", &RateEffectPlayer::mateRateName);
}

} // namespace BrixFramework::EffectSystem
