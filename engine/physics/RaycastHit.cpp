/*
 * Finds a hit's transform through its collider; without a collider it is null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"

namespace Engine {

Transform* RaycastHit::GetTransform() const {
    return collider != nullptr ? &collider->GetTransform() : nullptr;
}

} // namespace Engine
