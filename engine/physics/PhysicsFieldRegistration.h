#pragma once

namespace Engine {

// Registers the serialized fields of the colliders and the rigid body, so that templates store and
// rebuild them. Vectors are stored as [x, y, z].
class PhysicsFieldRegistration {
public:
    // Safe to call more than once.
    static void Register();
};

} // namespace Engine
