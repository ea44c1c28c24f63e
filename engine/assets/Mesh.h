#pragma once

#include "engine/assets/Asset.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"

#include <memory>
#include <vector>

namespace Engine {

// Mesh data as state: vertex and sub-mesh counts, local bounds and the bind poses of a skinned mesh (one
// inverse bind matrix per bone). The vertices themselves are not kept.
class Mesh final : public Asset {
public:
    std::string_view TypeName() const override { return "Mesh"; }

    int vertexCount = 0;
    int subMeshCount = 1;
    Bounds bounds;
    std::vector<Matrix4x4> bindposes;

    // An independent copy, named like this mesh.
    std::shared_ptr<Mesh> Copy() const;
};

} // namespace Engine
