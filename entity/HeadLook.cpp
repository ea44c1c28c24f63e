/*
 * Steers the head by a direction that is kept from one pass to the next. The handler set in the
 * constructor receives the animator's look-at events; a pass eases the direction towards the
 * target or the model's own rotation, then gives the animator a point one unit from the head along
 * it. Enabling looks up the animator and the head bone, and without either a pass does nothing.
 */
#include "entity/HeadLook.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "entity/CharacterAux.h"

#include <algorithm>

namespace BrixFramework {

using Engine::Quaternion;
using Engine::Vector3;

HeadLook::HeadLook() {
    SetHandler("OnAnimatorIK", [this](const Engine::AnimationEvent& e) { OnAnimatorIK(e.intParameter); });
}

void HeadLook::OnEnable() {
    animator = GetGameObject().GetComponent<Engine::Animator>();
    headTrans = animator ? animator->GetBoneTransform(Engine::HumanBodyBones::Head) : nullptr;
}

void HeadLook::OnDisable() {
    lookRot = Quaternion::Identity();
    if (Engine::Animator* a = animator.Get()) {
        a->SetLookAtWeight(0);
    }
}

void HeadLook::SetLookAt(Engine::Transform* value) {
    SetEnabled(true);
    target = value;
}

Quaternion HeadLook::TurnHead(Quaternion from, Quaternion to, float speed) {
    const Vector3 ef = from.EulerAngles();
    const Vector3 et = to.EulerAngles();
    const float step = Engine::Time::DeltaTime() * speed;
    // With 50 degrees left, speed 100 and a 0.02 s frame the step is min(10, 2) = 2 degrees; with
    // 5 degrees left it is min(1, 2) = 1, so the turn slows down near its end.
    auto turn = [step](Quaternion a, Quaternion b) {
        return Quaternion::RotateTowards(a, b, std::min(Quaternion::Angle(a, b) * 0.2f, step));
    };
    const Quaternion yaw =
        turn(Quaternion::AngleAxis(ef.y, Vector3::Up()), Quaternion::AngleAxis(et.y, Vector3::Up()));
    const Quaternion pitch =
        turn(Quaternion::AngleAxis(ef.x, Vector3::Right()), Quaternion::AngleAxis(et.x, Vector3::Right()));
    return Quaternion::Euler(pitch.EulerAngles().x, yaw.EulerAngles().y, 0);
}

void HeadLook::OnAnimatorIK(int /*layer*/) {
    Engine::Animator* a = animator.Get();
    Engine::Transform* head = headTrans.Get();
    if (a == nullptr || head == nullptr) {
        return;
    }
    const auto* character = GetGameObject().GetComponentInParent<CharacterAux>();
    const bool moving = character != nullptr && character->IsMoving();
    Engine::Transform* goal = target.Get();
    if (!moving && goal != nullptr) {
        const Quaternion look = Quaternion::LookRotation(goal->Position() - head->Position(), head->Up());
        lookRot = TurnHead(lookRot, look, TurnToSpeed);
    } else {
        lookRot = TurnHead(lookRot, GetTransform().Rotation(), TurnBackSpeed);
    }
    weights.SetOn(*a);
    a->SetLookAtPosition(head->Position() + lookRot * Vector3::Forward());
    // A target that is merely ignored while the character moves keeps the component on, so looking
    // resumes when it stops.
    if (goal == nullptr && Quaternion::Angle(lookRot, GetTransform().Rotation()) < 1) {
        SetEnabled(false);
    }
}

} // namespace BrixFramework
