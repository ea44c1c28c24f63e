#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere in the object's local space.
class SphereCollider : public Collider {
public:
    std::string_view TypeName() const override { return "SphereCollider"; }

    Vector3 center;
    float radius = 0.5f;
};

} // namespace Engine
