/*
 * Cross-fades an animator, looked up once in Start, between two named states as the trigger is
 * entered and left, and shows one effect at a time on the object.
 */
#include "world/AnimatorTriggerCtrl.h"

#include "engine/core/GameObject.h"
#include "render/effects/EffectFactory.h"

void AnimatorTriggerCtrl::Start() {
    butterflyAnimator = GetGameObject().GetComponent<Engine::Animator>();
}

void AnimatorTriggerCtrl::TriggerEnterCallback() {
    if (Engine::Animator* animator = butterflyAnimator.Get()) {
        animator->CrossFade(EnterAniName, 0.1f);
    }
}

void AnimatorTriggerCtrl::TriggerExitCallback() {
    if (Engine::Animator* animator = butterflyAnimator.Get()) {
        animator->CrossFade(ExitAniName, 0.1f);
    }
}

void AnimatorTriggerCtrl::effect(const std::string& effectPath) {
    if (!currentEffect.empty() && currentEffect == effectPath) {
        return;
    }
    if (BrixFramework::EffectController* old = efxController.Get()) {
        old->TurnOffAndDespawn();
    }
    efxController = nullptr;
    // Recorded before loading ends, so a repeated call for the same path doesn't request it again.
    currentEffect = effectPath;
    // Creation is asynchronous and this component may be gone when it completes, so the callback
    // holds a checked reference instead of a bare pointer.
    Engine::Ref<AnimatorTriggerCtrl> self(this);
    BrixFramework::EffectFactory::CreateEffectAsync(effectPath, [self](BrixFramework::EffectController* fx) {
        AnimatorTriggerCtrl* ctrl = self.Get();
        if (fx == nullptr || ctrl == nullptr) {
            return;
        }
        ctrl->efxController = fx;
        fx->SetAnimationEffect(&ctrl->GetTransform());
        fx->TurnOn();
    });
}
