#pragma once

#include "engine/core/math/Vector3.h"

#include <vector>

namespace Engine {

class Collider;

// One point where two colliders touch: its place, the normal pointing from the other collider towards
// this one, and the depth (negative while they overlap).
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0;
};

// A collision as one of its two sides sees it: `collider` is the other side's collider.
struct Collision {
    Collider* collider = nullptr;
    std::vector<ContactPoint> contacts;
};

} // namespace Engine
