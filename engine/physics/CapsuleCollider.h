#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule in the object's local space along one axis (0 x, 1 y, 2 z); the height includes both caps.
class CapsuleCollider : public Collider {
public:
    std::string_view TypeName() const override { return "CapsuleCollider"; }

    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

} // namespace Engine
