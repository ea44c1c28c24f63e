#pragma once

#include "engine/assets/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

// A renderer of a mesh deformed by bones. The bones are transforms of the model, in the order of the
// mesh's bind poses; they are kept as data, nothing is skinned.
class SkinnedMeshRenderer : public Renderer {
public:
    std::string_view TypeName() const override { return "SkinnedMeshRenderer"; }
    const Mesh* DrawnMesh() const override { return sharedMesh.Get(); }

    Ref<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
};

} // namespace Engine
