#pragma once

#include "engine/core/math/Vector3.h"

namespace Engine {

class Collider;
class Transform;

// Where a query met a collider. `distance` is measured along the query's direction from its origin.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Transform* GetTransform() const;
};

} // namespace Engine
