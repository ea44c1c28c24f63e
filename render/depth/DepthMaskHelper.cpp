/*
 * Walks the renderer's shared materials once at Awake, so the new queue shows on other objects
 * using them too; empty slots and materials without a shader are passed over.
 */
#include "render/depth/DepthMaskHelper.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace BrixFramework {

void DepthMaskHelper::Awake() {
    auto* renderer = GetGameObject().GetComponent<Engine::Renderer>();
    if (renderer == nullptr) {
        return;
    }
    for (const auto& material : renderer->SharedMaterials()) {
        Engine::Material* m = material.Get();
        if (m != nullptr && m->GetShader() != nullptr &&
            m->GetShader()->Name().find("DepthMask") == std::string::npos) {
            m->SetRenderQueue(renderQueue);
        }
    }
}

} // namespace BrixFramework
