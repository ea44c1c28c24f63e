#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"

#include <memory>
#include <vector>

namespace Engine {

// Mesh data as state: vertex and sub-mesh counts, what each sub-mesh draws, local bounds and the
// bind poses of a skinned mesh (one inverse bind matrix per bone). The vertices themselves are not kept.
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

    int TriangleCount() const;
    // The sub-mesh a draw of `index` draws: past the last one, the last one (drawn again by further
    // materials); null when the sub-meshes are not known.
    const SubMesh* SubMeshDrawn(int index) const;

    // An independent copy, named like this mesh.
    std::shared_ptr<Mesh> Copy() const;
};

} // namespace Engine
