#pragma once

#include "engine/render/DeviceDrawer.h"

namespace Engine {

class Camera;

// Draws the canvases on the render device, in the UI draw list's order: overlay canvases over the screen
// once the cameras rendered, camera and world canvases inside their camera's render. Each graphic draws its
// mesh with its rendering material (stencil masks included) and main texture, tinted by its canvas
// renderer's colour and the canvas groups' alpha, clipped by the scissor to the rectangle masks above it.
class UIDeviceDrawer {
public:
    // Hooks the drawer into the render driver (once).
    static void Install();
    static void Draw(const Camera* camera, const DeviceDrawer::View& view);
};

} // namespace Engine
