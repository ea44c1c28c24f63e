/*
 * Holds the centre and size of a box and describes them as a PhysicsShape on request; each setter
 * reports the change after storing it, so the new values are what a later Shape call returns.
 */
#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A box in the object's local space.
class BoxCollider : public Collider {
public:
    std::string_view TypeName() const override { return "BoxCollider"; }

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value) {
        center = value;
        ShapeChanged();
    }
    Vector3 Size() const { return size; }
    void SetSize(Vector3 value) {
        size = value;
        ShapeChanged();
    }

    PhysicsShape Shape() const override {
        PhysicsShape s;
        s.kind = PhysicsShape::Kind::Box;
        s.center = center;
        s.size = size;
        return s;
    }

private:
    Vector3 center;
    // Starts as a unit box.
    Vector3 size = Vector3::One();
};

} // namespace Engine
