#pragma once

#include "engine/core/Component.h"
#include "engine/physics/PhysicsShape.h"

namespace Engine {

class Rigidbody;

// A collision shape on an object. While it is enabled on an active object it takes part in the physics
// world at its object's placement: in contacts found by the physics step and in queries.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value);
    // The rigid body on this object or the nearest ancestor; null when there is none.
    Rigidbody* AttachedRigidbody() const;

    // Contacts with a trigger are reported as trigger contacts; queries hit triggers as they are told.
    bool isTrigger = false;

    virtual PhysicsShape Shape() const = 0;

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;
    // Tells the world to rebuild the shape from Shape().
    void ShapeChanged();

private:
    bool enabled = true;
};

} // namespace Engine
