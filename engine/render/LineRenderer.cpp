/*
 * Brings the stored points into world space and hands them to the shared strip and bounds code.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) {
        return positions;
    }
    const Matrix4x4 toWorld = GetTransform().LocalToWorldMatrix();
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (const Vector3& p : positions) {
        out.push_back(toWorld.MultiplyPoint3x4(p));
    }
    return out;
}

Bounds LineRenderer::WorldBounds() const {
    return BoundsOf(WorldPositions());
}

// The returned geometry is this object's own buffer, refilled at each call, so it holds the strip
// for the latest camera only.
const RenderGeometry* LineRenderer::BuildGeometry(const Camera& camera) {
    BuildStrip(WorldPositions(), loop, camera);
    return &geometry;
}

} // namespace Engine
