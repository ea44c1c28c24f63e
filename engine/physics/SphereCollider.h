#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A sphere in the object's local space; scaled by the largest of the object's scale factors.
class SphereCollider : public Collider {
public:
    std::string_view TypeName() const override { return "SphereCollider"; }

    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value) {
        center = value;
        ShapeChanged();
    }
    float Radius() const { return radius; }
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }

    PhysicsShape Shape() const override {
        PhysicsShape s;
        s.kind = PhysicsShape::Kind::Sphere;
        s.center = center;
        s.radius = radius;
        return s;
    }

private:
    Vector3 center;
    float radius = 0.5f;
};

} // namespace Engine
