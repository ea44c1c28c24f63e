#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A box in the object's local space.
class BoxCollider : public Collider {
public:
    std::string_view TypeName() const override { return "BoxCollider"; }

    Vector3 center;
    Vector3 size = Vector3::One();
};

} // namespace Engine
