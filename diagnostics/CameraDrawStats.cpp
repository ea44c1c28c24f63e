/*
 * Sums up one camera's most recent entry in the render log, counting each draw as one batch.
 */
#include "diagnostics/CameraDrawStats.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderLog.h"

#include <algorithm>

CameraDrawStats CameraDrawStats::Of(const Engine::Camera* camera) {
    CameraDrawStats stats;
    const auto& renders = Engine::RenderLog::Renders();
    // Searching from the back finds the latest render first. A null camera matches nothing, even
    // an entry without a camera, so the result stays all zeros.
    const auto last =
        std::find_if(renders.rbegin(), renders.rend(), [&](const Engine::RenderLog::CameraRender& r) {
            return camera != nullptr && r.camera == camera;
        });
    if (last == renders.rend()) {
        return stats;
    }
    stats.batches = static_cast<int>(last->draws.size());
    for (const auto& draw : last->draws) {
        stats.triangles += static_cast<float>(draw.triangles);
        stats.vertices += static_cast<float>(draw.vertices);
    }
    return stats;
}
