/*
 * Redraws, with the projector's material, the visible renderers that pass the layer mask and the
 * bounds test. The matrix is rebuilt for each camera from the transform and fields, so changes
 * show at the next draw.
 */
#include "engine/render/Projector.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Engine {

Matrix4x4 Projector::WorldToClip() const {
    const Transform& t = GetTransform();
    // The scale flips z: a point 5 units ahead of the projector gets view z -5, the side the
    // projection looks along.
    const Matrix4x4 view =
        Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
    const float aspect = aspectRatio > 0 ? aspectRatio : 1;
    // With near 0.1 and far 0.05, far becomes 0.1001, so the depth range isn't reversed.
    const float farPlane = std::max(farClipPlane, nearClipPlane + 1e-4f);
    const Matrix4x4 projection =
        orthographic ? Matrix4x4::Ortho(-orthographicSize * aspect, orthographicSize * aspect,
                                        -orthographicSize, orthographicSize, nearClipPlane, farPlane)
                     : Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farPlane);
    return projection * view;
}

void Projector::DrawProjection(const Camera& /*camera*/, const DeviceDrawer::View& view,
                               std::span<Renderer* const> visible) {
    if (!material) {
        return;
    }
    const Matrix4x4 worldToClip = WorldToClip();
    const Vector3 forward = GetTransform().Forward();
    for (Renderer* r : visible) {
        const int layer = r->GetGameObject().Layer() & 31;
        if ((ignoreLayers & (1 << layer)) == 0 && Covers(worldToClip, *r)) {
            DrawOnto(view, *r, material.Get(), nullptr, worldToClip, forward);
        }
    }
}

} // namespace Engine
