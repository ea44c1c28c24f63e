#pragma once

#include "kits/constraints/ConstraintBase.h"

// Puts its object on the target: the world position (per axis), and when asked the world rotation and the
// scale.
class TransformConstraint : public ConstraintBase {
public:
    std::string_view TypeName() const override { return "TransformConstraint"; }

    bool constrainPosition = true;
    bool outputPosX = true;
    bool outputPosY = true;
    bool outputPosZ = true;
    bool constrainRotation = false;
    bool constrainScale = false;

protected:
    void OnConstraintUpdate(Engine::Transform& target) override {
        UpdateTransform(target, constrainPosition);
    }
    // The position, rotation and scale parts; the position part only with `withPosition`.
    void UpdateTransform(Engine::Transform& target, bool withPosition);
    // `p` with the axes whose output is off taken from the object's current world position.
    Engine::Vector3 OutputPosition(Engine::Vector3 p) const;
};
