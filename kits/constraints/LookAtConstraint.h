#pragma once

#include "kits/constraints/ConstraintBase.h"

// Turns its object towards the target, from where it is, with its up as near `upVector` as it can. The
// turn approaches the look rotation each frame: Linear and Spherical by min(1, speed x frame time) of the
// way, SphericalLimited by at most speed x kLimitedDegreesPerSecond degrees a second. `output` picks what
// is written: the whole world rotation, or one world or local Euler angle. A zero look vector skips the
// frame.
class LookAtConstraint : public ConstraintBase {
public:
    static constexpr float kLimitedDegreesPerSecond = 90;

    std::string_view TypeName() const override { return "LookAtConstraint"; }

    Engine::Vector3 upVector = Engine::Vector3::Up();
    InterpolationOption interpolation = InterpolationOption::Spherical;
    float speed = 1;
    OutputRotationOption output = OutputRotationOption::WorldAll;

protected:
    void OnConstraintUpdate(Engine::Transform& target) override;
    Engine::Vector3 LookVector(const Engine::Transform& target) const {
        return target.Position() - GetTransform().Position();
    }
    // One frame of the smoothed turn towards `look`.
    void Turn(Engine::Vector3 look);

private:
    void Output(Engine::Quaternion rotation);
};
