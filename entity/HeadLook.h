#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/NamedHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "entity/LookAtWeights.h"

namespace BrixFramework {

// Turns a humanoid model's head smoothly towards a target in the animator's look-at pass, and back to
// straight ahead while the character moves or without a target; switches itself off once back.
class HeadLook : public Engine::Behaviour, public Engine::NamedHandlers {
public:
    HeadLook();
    std::string_view TypeName() const override { return "HeadLook"; }

    void SetLookAt(Engine::Transform* value);
    void CancelLookAt() { target = nullptr; }
    // One smoothing step: yaw and pitch each turn by at most a fifth of what is left and at most
    // `speed` degrees per second; roll is dropped.
    static Engine::Quaternion TurnHead(Engine::Quaternion from, Engine::Quaternion to, float speed);
    // The animator's look-at pass.
    void OnAnimatorIK(int layer);

    Engine::Ref<Engine::Transform> target;
    float TurnSpeed = 100;
    float TurnToSpeed = 100;
    float TurnBackSpeed = 300;
    LookAtWeights weights;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::Transform> headTrans;
    Engine::Quaternion lookRot = Engine::Quaternion::Identity();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace BrixFramework
