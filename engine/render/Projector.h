#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Ref.h"
#include "engine/render/ProjectionPass.h"

namespace Engine {

// Casts its material through its frustum (along its forward, from its near to its far clip plane) onto the
// renderers it covers, except those on its ignored layers.
class Projector : public ProjectionPass {
public:
    std::string_view TypeName() const override { return "Projector"; }

    float nearClipPlane = 0.1f;
    float farClipPlane = 100;
    float fieldOfView = 60;
    float aspectRatio = 1;
    bool orthographic = false;
    float orthographicSize = 10;
    int ignoreLayers = 0;
    Ref<Material> material;

    // World to the projector's clip space.
    Matrix4x4 WorldToClip() const;
    void DrawProjection(const Camera& camera, const DeviceDrawer::View& view,
                        std::span<Renderer* const> visible) override;
};

} // namespace Engine
