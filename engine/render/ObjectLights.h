#pragma once

#include "engine/render/device/RenderDevice.h"

#include <vector>

namespace Engine {

class Light;
class Renderer;

// The point and spot lights a renderer is lit by, at most four: the enabled lights whose culling mask holds
// its layer and whose range reaches its bounds, forced-pixel lights first, then the brightest at the bounds'
// centre (intensity times attenuation), as many as the quality settings' pixel light count allows.
class ObjectLights {
public:
    static constexpr int kMax = 4;

    static std::vector<Light*> Select(const Renderer& renderer);
    // The lights as the mesh program reads them: "_LightCount", and per light "_LightPosition" (world
    // position, w = 1 / range^2), "_LightTint" (colour times intensity) and "_LightSpot" (world direction the
    // light faces, w = cosine of half the spot angle; -2 for a point light).
    static void Uniforms(const Renderer& renderer, std::vector<DeviceUniform>& out);
    // The attenuation the program applies at `distance` from a light of `range`.
    static float Attenuation(float distance, float range);
};

} // namespace Engine
