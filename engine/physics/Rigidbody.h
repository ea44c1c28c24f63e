#pragma once

#include "engine/core/Component.h"

namespace Engine {

// A physics body on an object, as state.
class Rigidbody : public Component {
public:
    std::string_view TypeName() const override { return "Rigidbody"; }

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1;
};

} // namespace Engine
