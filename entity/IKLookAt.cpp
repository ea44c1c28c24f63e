/*
 * Feeds the animator the target's position whenever its look-at event arrives; the animator is
 * looked up once, in Start.
 */
#include "entity/IKLookAt.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace BrixFramework {

IKLookAt::IKLookAt() {
    SetHandler("OnAnimatorIK", [this](const Engine::AnimationEvent& e) { OnAnimatorIK(e.intParameter); });
}

void IKLookAt::Start() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
}

void IKLookAt::OnAnimatorIK(int /*layer*/) {
    Engine::Animator* a = animator.Get();
    if (a == nullptr) {
        return;
    }
    Engine::Transform* t = lookTarget.Get();
    if (t == nullptr) {
        // Zero weight hands the head back to the animation when the target is gone.
        a->SetLookAtWeight(0);
        return;
    }
    weights.SetOn(*a);
    a->SetLookAtPosition(t->Position());
}

} // namespace BrixFramework
