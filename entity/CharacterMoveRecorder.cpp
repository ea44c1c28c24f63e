/*
 * Adds up straight-line steps between successive Update positions; Reset sets the starting point,
 * without which the first step would be meaningless.
 */
#include "entity/CharacterMoveRecorder.h"

#include "engine/core/Transform.h"

namespace BrixFramework {

void CharacterMoveRecorder::Reset() {
    moveDistance = 0;
    prePosition = GetTransform().Position();
}

void CharacterMoveRecorder::Update() {
    const Engine::Vector3 now = GetTransform().Position();
    moveDistance += Engine::Vector3::Distance(prePosition, now);
    prePosition = now;
}

} // namespace BrixFramework
