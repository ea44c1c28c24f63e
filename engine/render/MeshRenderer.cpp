/*
 * Looks up the mesh filter at each call; null without a filter or mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

const Mesh* MeshRenderer::DrawnMesh() const {
    const auto* filter = GetGameObject().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->sharedMesh.Get() : nullptr;
}

} // namespace Engine
