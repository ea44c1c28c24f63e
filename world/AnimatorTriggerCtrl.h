#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "render/effects/EffectController.h"
#include "world/TriggerController.h"

#include <string>

// An ambient creature: plays one animator state when the player comes near and another when it leaves.
class AnimatorTriggerCtrl : public BrixFramework::TriggerController {
public:
    std::string_view TypeName() const override { return "AnimatorTriggerCtrl"; }

    std::string EnterAniName = "fly_out";
    std::string ExitAniName = "back";

    void TriggerEnterCallback() override;
    void TriggerExitCallback() override;
    // Called by the object's animations: shows the effect at the path on this object, once per path.
    void effect(const std::string& effectPath);

protected:
    void Start() override;

private:
    std::string currentEffect;
    Engine::Ref<BrixFramework::EffectController> efxController;
    Engine::Ref<Engine::Animator> butterflyAnimator;
};
