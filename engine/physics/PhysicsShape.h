#pragma once

#include "engine/core/math/Vector3.h"

#include <span>

namespace Engine {

// What a collider contributes to the physics world, in its object's local space (before scaling).
struct PhysicsShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };

    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;     // box
    float radius = 0; // sphere, capsule
    float height = 0; // capsule, caps included
    int direction = 1;
    std::span<const Vector3> vertices; // mesh
    std::span<const int> triangles;    // mesh, three indices per triangle
};

} // namespace Engine
