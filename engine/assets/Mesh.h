#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

// Mesh data as state: vertex and sub-mesh counts, what each sub-mesh draws, local bounds and the
// bind poses of a skinned mesh (one inverse bind matrix per bone), and the geometry the device draws:
// vertex attributes (positions, and where known normals, texture coordinates, colours and up to four bone
// weights) and each sub-mesh's triangles as vertex indices. A mesh without positions counts but draws
// nothing.
class Mesh final : public Asset {
public:
    std::string_view TypeName() const override { return "Mesh"; }

    int vertexCount = 0;
    int subMeshCount = 1;
    struct SubMesh {
        int vertexCount = 0;
        int triangleCount = 0;
    };
    // What each sub-mesh draws; empty when not known.
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
    std::vector<Matrix4x4> bindposes;

    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<std::array<float, 2>> uv;
    std::vector<std::array<float, 2>> uv2;
    std::vector<Color> colors;
    struct BoneWeight {
        std::array<int, 4> index{};
        std::array<float, 4> weight{};
    };
    std::vector<BoneWeight> boneWeights;
    std::vector<std::vector<std::uint32_t>> triangles; // per sub-mesh
    // Sets positions and one sub-mesh per triangle list; counts follow the data.
    void SetGeometry(std::vector<Vector3> positions,
                     std::vector<std::vector<std::uint32_t>> subMeshTriangles);
    // Raised by every change of the geometry, so the device copy is made again.
    void MarkGeometryChanged() { ++geometryVersion; }
    int GeometryVersion() const { return geometryVersion; }

    int TriangleCount() const;
    // The sub-mesh a draw of `index` draws: past the last one, the last one (drawn again by further
    // materials); null when the sub-meshes are not known.
    const SubMesh* SubMeshDrawn(int index) const;

    // An independent copy, named like this mesh.
    std::shared_ptr<Mesh> Copy() const;

private:
    int geometryVersion = 0;
};

} // namespace Engine
