#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "kits/constraints/ConstraintOptions.h"

// Base of the transform constraints: late in every frame while enabled, the constraint moves or turns its
// own object by its target. Without a target it follows its no-target option: Error logs once until a
// target comes back, ReturnToDefault puts back the local pose the object had when the constraint was
// enabled, DoNothing and SetByScript leave the object alone. With SetByScript the target is the one a
// script set with SetInternalTarget.
class ConstraintBase : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> target;
    NoTargetOption noTargetMode = NoTargetOption::DoNothing;

    Engine::Transform* Target() const;
    void SetInternalTarget(Engine::Transform* value) { internalTarget = value; }

protected:
    void OnEnable() override;
    void LateUpdate() override;
    virtual void OnConstraintUpdate(Engine::Transform& target) = 0;

private:
    void OnNoTarget();

    Engine::Ref<Engine::Transform> internalTarget;
    Engine::Vector3 defaultPosition;
    Engine::Quaternion defaultRotation;
    Engine::Vector3 defaultScale = Engine::Vector3::One();
    bool reportedMissing = false;
};
