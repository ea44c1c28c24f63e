#pragma once

#include "engine/core/math/Vector3.h"
#include "engine/physics/Collider.h"

#include <vector>

namespace Engine {

// A triangle mesh in the object's local space, three vertex indices per triangle. It meets every other
// kind of collider, but two mesh colliders never touch each other. A mesh with an index out of range, or
// without triangles, takes no part in the world.
class MeshCollider : public Collider {
public:
    std::string_view TypeName() const override { return "MeshCollider"; }

    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
        vertices = std::move(newVertices);
        triangles = std::move(newTriangles);
        ShapeChanged();
    }

    PhysicsShape Shape() const override {
        PhysicsShape s;
        s.kind = PhysicsShape::Kind::Mesh;
        s.vertices = vertices;
        s.triangles = triangles;
        return s;
    }

private:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

} // namespace Engine
