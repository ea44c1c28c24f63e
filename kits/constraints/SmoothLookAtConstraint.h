#pragma once

#include "kits/constraints/LookAtConstraint.h"

// A look-at that can also glide its object back to a recorded rest position: SmoothBackTransform puts the
// object at a start position, and the following frames blend it linearly to the rest position over the
// given time, the last of them landing exactly on it. A zero look vector pauses both the turn and the
// glide.
class SmoothLookAtConstraint : public LookAtConstraint {
public:
    std::string_view TypeName() const override { return "SmoothLookAtConstraint"; }

    Engine::Vector3 destPosition;
    Engine::Vector3 fromPosition;
    float totalTime = 0;
    float passedTime = 1;

    // The rest position becomes the object's current world position.
    void recordInitPosition() { destPosition = GetTransform().Position(); }
    // Starts a glide from `position` to the rest position over `translateTime` seconds; a time of 0 or
    // less puts the object at the rest position at once. `rotation` and `nowDist` are not used.
    void SmoothBackTransform(Engine::Vector3 position, Engine::Quaternion rotation, float translateTime,
                             float nowDist);
    bool IsGliding() const { return gliding; }

protected:
    void OnConstraintUpdate(Engine::Transform& target) override;

private:
    bool gliding = false;
};
