/*
 * Copies the chosen parts of the target's transform onto the object, each behind its own switch.
 */
#include "kits/constraints/TransformConstraint.h"

void TransformConstraint::UpdateTransform(Engine::Transform& target, bool withPosition) {
    Engine::Transform& t = GetTransform();
    if (withPosition) {
        t.SetPosition(OutputPosition(target.Position()));
    }
    if (constrainRotation) {
        t.SetRotation(target.Rotation());
    }
    if (constrainScale) {
        t.SetLocalScale(target.LossyScale());
    }
}

// An axis that is off is written back unchanged: target (1, 2, 3) and object (4, 5, 6) with y off
// give (1, 5, 3).
Engine::Vector3 TransformConstraint::OutputPosition(Engine::Vector3 p) const {
    const Engine::Vector3 current = GetTransform().Position();
    return {outputPosX ? p.x : current.x, outputPosY ? p.y : current.y, outputPosZ ? p.z : current.z};
}
