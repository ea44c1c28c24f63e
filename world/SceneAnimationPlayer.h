#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "world/ScenePlayerBase.h"

#include <string>

// Plays by setting an animator trigger on its own object, and stops with another.
class SceneAnimationPlayer : public ScenePlayerBase {
public:
    std::string_view TypeName() const override { return "SceneAnimationPlayer"; }

    std::string AniTriggerName = "Die";
    std::string DeathTriggerName = "Death";

    bool IsValidPlayer() override { return !AniTriggerName.empty(); }
    void Play() override;
    void Stop() override;

private:
    Engine::Animator* GetAnimator();

    Engine::Ref<Engine::Animator> animator;
};
