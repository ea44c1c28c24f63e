/*
 * Derives a mesh's counts and bounds from its geometry and answers what a draw covers. Drawing
 * queries read the sub-mesh records, not the index lists, so the two must be kept in step, as
 * SetGeometry does.
 */
#include "engine/assets/Mesh.h"

#include <algorithm>
#include <numeric>

namespace Engine {

int Mesh::TriangleCount() const {
    return std::accumulate(subMeshes.begin(), subMeshes.end(), 0,
                           [](int sum, const SubMesh& s) { return sum + s.triangleCount; });
}

const Mesh::SubMesh* Mesh::SubMeshDrawn(int index) const {
    // Negative indexes are refused before the cast, which would turn -1 into a huge number and
    // pick the last sub-mesh. With two sub-meshes, index 5 gives min(5, 1) = 1. The pointer is
    // good only until the list changes.
    if (subMeshes.empty() || index < 0) {
        return nullptr;
    }
    return &subMeshes[std::min(static_cast<size_t>(index), subMeshes.size() - 1)];
}

std::shared_ptr<Mesh> Mesh::Copy() const {
    auto copy = std::make_shared<Mesh>();
    copy->SetName(Name());
    copy->vertexCount = vertexCount;
    copy->subMeshCount = subMeshCount;
    copy->subMeshes = subMeshes;
    copy->bounds = bounds;
    copy->bindposes = bindposes;
    copy->vertices = vertices;
    copy->normals = normals;
    copy->uv = uv;
    copy->uv2 = uv2;
    copy->colors = colors;
    copy->boneWeights = boneWeights;
    copy->triangles = triangles;
    return copy;
}

void Mesh::SetGeometry(std::vector<Vector3> positions,
                       std::vector<std::vector<std::uint32_t>> subMeshTriangles) {
    vertices = std::move(positions);
    triangles = std::move(subMeshTriangles);
    // Counted from the members, since the parameters have been moved from.
    vertexCount = static_cast<int>(vertices.size());
    subMeshCount = static_cast<int>(triangles.size());
    subMeshes.clear();
    for (const auto& t : triangles) {
        // All sub-meshes index one shared vertex list, so each records the full vertex count; 36
        // indices make 12 triangles.
        subMeshes.push_back({vertexCount, static_cast<int>(t.size() / 3)});
    }
    if (!vertices.empty()) {
        // Starting from the first vertex rather than zero keeps the origin out of the box unless
        // the mesh reaches it.
        Vector3 lo = vertices[0], hi = vertices[0];
        for (const Vector3& v : vertices) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        bounds = Bounds::FromMinMax(lo, hi);
    }
    MarkGeometryChanged();
}

} // namespace Engine
