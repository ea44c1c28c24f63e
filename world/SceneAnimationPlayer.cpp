/*
 * Plays and stops by firing animator triggers on the player's own object. The Animator is looked
 * up again whenever the kept reference is empty, and without one both calls do nothing.
 */
#include "world/SceneAnimationPlayer.h"

#include "engine/core/GameObject.h"

Engine::Animator* SceneAnimationPlayer::GetAnimator() {
    if (!animator) {
        animator = GetGameObject().GetComponent<Engine::Animator>();
    }
    return animator.Get();
}

void SceneAnimationPlayer::Play() {
    if (Engine::Animator* a = GetAnimator()) {
        a->SetTrigger(AniTriggerName);
    }
}

void SceneAnimationPlayer::Stop() {
    if (Engine::Animator* a = GetAnimator()) {
        a->SetTrigger(DeathTriggerName);
    }
}
