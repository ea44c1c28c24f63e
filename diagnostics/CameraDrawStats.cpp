#include "diagnostics/CameraDrawStats.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Renderer.h"

#include <algorithm>

CameraDrawStats CameraDrawStats::Of(const Engine::Camera* camera) {
    CameraDrawStats stats;
    const auto& renders = Engine::RenderLog::Renders();
    const auto last =
        std::find_if(renders.rbegin(), renders.rend(), [&](const Engine::RenderLog::CameraRender& r) {
            return camera != nullptr && r.camera == camera;
        });
    if (last == renders.rend()) {
        return stats;
    }
    stats.batches = static_cast<int>(last->draws.size());
    for (const auto& draw : last->draws) {
        const Engine::Renderer* renderer = draw.renderer.Get();
        const auto* filter =
            renderer ? renderer->GetGameObject().GetComponent<Engine::MeshFilter>() : nullptr;
        if (filter != nullptr && filter->sharedMesh) {
            stats.vertices += static_cast<float>(filter->sharedMesh->vertexCount);
        }
    }
    return stats;
}
