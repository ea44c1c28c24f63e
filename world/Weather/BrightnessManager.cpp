/*
 * Moves the screen brightness to a target by tweening currBrightness and writing each step into
 * the camera's colour tint. Each request replaces the running fade and continues from the value
 * reached so far. When a fade ends with the target at 1, the tint is switched off, since it would
 * change nothing.
 */
#include "world/Weather/BrightnessManager.h"

#include "camera/BrixCameraManager.h"
#include "kits/Tween.h"
#include "render/postfx/ColorTintComponent.h"
#include "render/postfx/PostProcessingBehaviour.h"

#include <cmath>

namespace BrixFramework::Weather {

namespace {

PostProcessing::ColorTintComponent* ColorTint(PostProcessing::PostProcessingBehaviour* pp) {
    auto* tint = pp != nullptr ? pp->GetEffectComponent<PostProcessing::ColorTintComponent>() : nullptr;
    // A component without a model counts as missing, so callers can use model() after one null
    // test.
    return tint != nullptr && tint->GetModel() != nullptr ? tint : nullptr;
}

// Switches the main camera's colour tint off, its behaviour got or added with the enable hint.
void SwitchColorTintOff() {
    if (PostProcessing::ColorTintComponent* tint = ColorTint(BrixCameraManager::ensurePostFX(true))) {
        tint->model().set_enabled(false);
    }
}

} // namespace

BrightnessManager::~BrightnessManager() {
    DropFade();
}

void BrightnessManager::DropFade() {
    if (auto fade = std::move(fadeTweener)) {
        fade->Kill();
    }
}

void BrightnessManager::SetBrightness(float b) {
    targetBrightness = b;
    DropFade();
    // The time grows with the distance: from 1 to 0.5 at the default speed of 0.2 takes 0.5 / 0.2
    // = 2.5 seconds.
    const float d = std::fabs(currBrightness - b);
    if (d <= 0.02f) {
        // A gap of 0.02 or less gets no tween, but the end step still runs so that a target of 1
        // switches the tint off.
        OnFadeComplete();
        return;
    }
    Engine::Ref<PostProcessing::PostProcessingBehaviour> pp(BrixCameraManager::ensurePostFX(true));
    PostProcessing::ColorTintComponent* tint = ColorTint(pp.Get());
    if (tint == nullptr) {
        return;
    }
    tint->model().set_enabled(true);
    fadeTweener = Kits::Tween::To(currBrightness, b, d / fadeSpeed, [this, pp](float x) {
        currBrightness = x;
        // Looked up again at each step, because the behaviour or its tint may go away during the
        // fade.
        if (PostProcessing::ColorTintComponent* c = ColorTint(pp.Get())) {
            c->model().settings().tintColor = {x, x, x, 1};
        }
    });
    fadeTweener->OnComplete([this] { OnFadeComplete(); });
}

void BrightnessManager::OnFadeComplete() {
    if (std::fabs(targetBrightness - 1) <= 0.000001f * std::max(1.0f, std::fabs(targetBrightness))) {
        SwitchColorTintOff();
    }
}

void BrightnessManager::Stop() {
    DropFade();
    currBrightness = 1;
    SwitchColorTintOff();
}

} // namespace BrixFramework::Weather
