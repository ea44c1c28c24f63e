#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace Engine {

// A capsule in the object's local space along one axis (0 x, 1 y, 2 z); the height includes both caps.
// The height scales with the object's scale along that axis, the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    std::string_view TypeName() const override { return "CapsuleCollider"; }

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
    float Height() const { return height; }
    void SetHeight(float value) {
        height = value;
        ShapeChanged();
    }
    int Direction() const { return direction; }
    void SetDirection(int value) {
        direction = value;
        ShapeChanged();
    }

    PhysicsShape Shape() const override {
        PhysicsShape s;
        s.kind = PhysicsShape::Kind::Capsule;
        s.center = center;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }

private:
    Vector3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

} // namespace Engine
