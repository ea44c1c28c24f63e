#pragma once

namespace Engine {

// How a camera renders, which decides the camera events its command buffers can attach to. The player's
// own setting is the forward path; the legacy deferred-lighting path renders as deferred shading.
enum class RenderingPath {
    UsePlayerSettings = -1,
    VertexLit = 0,
    Forward = 1,
    DeferredLighting = 2,
    DeferredShading = 3
};

} // namespace Engine
