#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/render/device/RenderDevice.h"

#include <span>
#include <vector>

namespace Engine {

class Camera;
class Light;
class RenderTexture;
class Renderer;

// The directional light's shadow map of one camera render. When the quality settings turn shadows on and
// the sun casts them, the renderers that cast shadows (within the shadow distance of the camera, in the
// light's culling mask) are drawn from the light into a depth texture fitted around them; receivers then
// darken their sun light where a caster lies between them and the light. Off: no shadow pass.
class ShadowMap {
public:
    static constexpr int kSize = 512;

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Draws the casters; leaves the map inactive when shadows are off, nothing casts, nothing the camera
    // draws (`drawn`) receives shadows, or nothing draws.
    void Render(const Camera& camera, std::span<Renderer* const> drawn);
    bool Active() const { return map != nullptr; }
    // The shadow values a renderer draws with: "_ShadowParams" (strength, depth bias; zero: no shadow),
    // "_ShadowMatrix" (world to map coordinates and depth, each 0..1) and the "_ShadowMap" sampler.
    void Uniforms(const Renderer& receiver, std::vector<DeviceUniform>& uniforms,
                  std::vector<DeviceSampler>& samplers) const;
    // The light whose shadows the map holds: the sun when it casts them, else null.
    static Light* Caster();

private:
    RenderTexture* map = nullptr;
    Matrix4x4 worldToShadow;
    float strength = 0;
    float bias = 0;
};

} // namespace Engine
