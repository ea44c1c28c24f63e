/*
 * Turns the object along the direction LookVector gives for the target. Turn works out this
 * frame's rotation between the current one and the goal, and Output writes all of it or a single
 * angle.
 */
#include "kits/constraints/LookAtConstraint.h"

#include "engine/core/Time.h"

#include <algorithm>

using Engine::Quaternion;
using Engine::Vector3;

namespace {

// `keep` with one of its angles (0 x, 1 y, 2 z) taken from `from`.
Vector3 WithAngle(Vector3 keep, Vector3 from, int axis) {
    static constexpr float Vector3::*kAxes[] = {&Vector3::x, &Vector3::y, &Vector3::z};
    keep.*kAxes[axis] = from.*kAxes[axis];
    return keep;
}

} // namespace

void LookAtConstraint::OnConstraintUpdate(Engine::Transform& target) {
    const Vector3 look = LookVector(target);
    // A zero vector has no direction to look along, so the rotation stays as it is.
    if (look != Vector3::Zero()) {
        Turn(look);
    }
}

void LookAtConstraint::Turn(Vector3 look) {
    const Quaternion goal = Quaternion::LookRotation(look, upVector);
    const Quaternion current = GetTransform().Rotation();
    const float step = speed * Engine::Time::DeltaTime();
    switch (interpolation) {
    case InterpolationOption::Linear:
        // At speed 5 a frame of 0.02 seconds blends by 0.1; one of 0.3 seconds would give 1.5 and
        // is capped to land on the goal.
        Output(Quaternion::Lerp(current, goal, std::min(1.0f, step)));
        break;
    case InterpolationOption::Spherical:
        Output(Quaternion::Slerp(current, goal, std::min(1.0f, step)));
        break;
    case InterpolationOption::SphericalLimited:
        Output(Quaternion::RotateTowards(current, goal, step * kLimitedDegreesPerSecond));
        break;
    }
}

void LookAtConstraint::Output(Quaternion rotation) {
    Engine::Transform& t = GetTransform();
    const int o = static_cast<int>(output);
    if (output == OutputRotationOption::WorldAll) {
        t.SetRotation(rotation);
    } else if (o <= static_cast<int>(OutputRotationOption::WorldZ)) {
        // WorldX to WorldZ are 1 to 3, so subtracting 1 gives the axis index: WorldY becomes 1, y.
        t.SetEulerAngles(WithAngle(t.EulerAngles(), rotation.EulerAngles(), o - 1));
    } else {
        const Engine::Transform* parent = t.Parent();
        // The rotation arrives in world space, so the parent's share is removed before a local
        // angle is taken.
        const Quaternion local =
            parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * rotation : rotation;
        t.SetLocalEulerAngles(WithAngle(t.LocalEulerAngles(), local.EulerAngles(), o - 4));
    }
}
