/*
 * Recomputes the position from the target on every update; without a target nothing moves.
 */
#include "camera/TargetFollower.h"

namespace BrixFramework {

void TargetFollower::Update() {
    if (Engine::Transform* t = Target.Get()) {
        GetTransform().SetPosition(t->Position() + t->Forward() * Offset);
    }
}

} // namespace BrixFramework
