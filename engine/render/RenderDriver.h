#pragma once

#include "engine/core/ResetRegistry.h"
#include "engine/render/DeviceDrawer.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {

class Camera;
class CommandBuffer;
class Renderer;
class Shader;

// Runs camera renders. Once a frame (the player loop's render phase) every enabled camera renders in depth
// order; Camera::Render runs the same at once and may nest inside another render's callbacks. One render:
// pre-cull calls, visibility (renderer enabled on an active object, layer in the culling mask and within its
// cull distance, bounds inside the culling frustum, shown by its LOD group), will-render-object calls,
// pre-render calls, the draws with the command buffers attached at each forward event, post-render calls,
// then the chain of image effects. Each render is recorded in the RenderLog.
class RenderDriver {
public:
    // Registers the per-frame render and the end-of-frame pool check with the player loop.
    static void EnsureSystems();
    static void RenderFrame();
    // With a replacement shader, each visible renderer draws with it when the replacement tag is empty, or
    // when its material's shader has the tag and the replacement shader lists that value under the same tag
    // (values separated by spaces); others are not drawn.
    static void Render(Camera& camera, Shader* replacement, std::string_view replacementTag);
    // The renderers the camera sees, in draw order (render queue, then sorting order).
    static std::vector<Renderer*> Cull(const Camera& camera);
    // Runs the buffer's commands, inside `camera`'s render when given.
    static void Execute(CommandBuffer& buffer, Camera* camera);

    static Camera* CurrentCamera();
    // Renders in progress.
    static int Nesting();
    // Clears the render log, the temporary pool, the global shader state and the render settings.
    static void Reset();

    // Draws what lies over the scene on the device: called with each camera after its transparent draws
    // (camera and world-space UI), and with no camera on the screen once every camera rendered (overlay UI).
    static inline std::function<void(const Camera*, const DeviceDrawer::View&)> overlayDrawer;
};

inline const bool renderDriverResetRegistered =
    ResetRegistry::Add("Engine::RenderDriver", [] { RenderDriver::Reset(); });

} // namespace Engine
