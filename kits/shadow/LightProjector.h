#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/Light.h"
#include "engine/render/ProjectionPass.h"

#include <memory>

namespace Kits {

// The projector-shadow kit's projector: casts its target's shadow from the directional light within the
// target bounds onto the meshes of the mesh shadow receivers beside it (in its root's hierarchy). The
// target's silhouette, seen along the light through a box around the target bounds that reaches from the
// near clip distance before them to the far clip distance past them, darkens the receivers by the light's
// shadow strength; renderers on ignored layers and the target's own receive nothing.
class LightProjector final : public Engine::ProjectionPass {
public:
    std::string_view TypeName() const override { return "LightProjector"; }

    static constexpr int kSilhouetteSide = 128;

    float nearClipPlane = 0.1f;
    float farClipPlane = 10;
    Engine::Ref<Engine::Transform> target;
    // Around the target, in its space; empty: the bounds of the target's renderers.
    Engine::Bounds targetBounds;
    Engine::Ref<Engine::Light> directionalLight;
    int ignoreLayers = 0;

    // World to the projection's clip space; false without a target or a light.
    bool WorldToClip(Engine::Matrix4x4& out) const;
    void DrawProjection(const Engine::Camera& camera, const Engine::DeviceDrawer::View& view,
                        std::span<Engine::Renderer* const> visible) override;

    static void RegisterFields();

private:
    std::unique_ptr<Engine::Material> shade;
};

} // namespace Kits
