/*
 * The base look-at step turns the object first, then a running glide places it on the straight
 * line from its start to its rest position.
 */
#include "kits/constraints/SmoothLookAtConstraint.h"

#include "engine/core/Time.h"

void SmoothLookAtConstraint::SmoothBackTransform(Engine::Vector3 position, Engine::Quaternion /*rotation*/,
                                                 float translateTime, float /*nowDist*/) {
    fromPosition = position;
    totalTime = translateTime;
    passedTime = 0;
    // With no time to spend there is no glide, so the division by totalTime further down never
    // sees zero.
    gliding = translateTime > 0;
    GetTransform().SetPosition(gliding ? position : destPosition);
}

void SmoothLookAtConstraint::OnConstraintUpdate(Engine::Transform& target) {
    const Engine::Vector3 look = LookVector(target);
    if (look == Engine::Vector3::Zero()) {
        return;
    }
    Turn(look);
    if (!gliding) {
        return;
    }
    if (passedTime > totalTime) {
        // The step after the last blend lands on the rest position itself.
        gliding = false;
        GetTransform().SetPosition(destPosition);
        return;
    }
    // Time advances after the placement, so a glide of 1 with frames of 0.4 blends at 0, 0.4 and
    // 0.8, then lands.
    const float k = passedTime / totalTime;
    GetTransform().SetPosition(fromPosition + (destPosition - fromPosition) * k);
    passedTime += Engine::Time::DeltaTime();
}
