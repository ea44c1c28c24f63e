#pragma once

#include "engine/core/Component.h"

namespace Engine {

// A physics body on an object. Its presence lets the colliders of its object and of the objects below it
// report contacts (see Physics). It is moved only by its transform: no force, gravity or mass acts on it,
// whatever these fields say; they are kept for templates and scripts.
class Rigidbody : public Component {
public:
    std::string_view TypeName() const override { return "Rigidbody"; }

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
};

} // namespace Engine
