#pragma once

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

class Camera;
class CommandBuffer;
class Texture2D;

// Immediate render calls: blits, mesh draws, command buffers run at once, the active target and the screen's
// back buffer. Each call is recorded in the RenderLog.
class Graphics {
public:
    // Copies `source` into `destination` through the material's pass (all passes in order for -1; a plain
    // copy without a material). A null destination is the target of the camera rendering now, else the
    // screen. The destination becomes the active render texture.
    static void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr,
                     int pass = -1);
    static void DrawMesh(Mesh* mesh, Vector3 position, Quaternion rotation, Material* material, int layer,
                         Camera* camera = nullptr);
    static void ExecuteCommandBuffer(CommandBuffer& buffer);
    // The active colour target: a render texture, or null for the screen.
    static void SetRenderTarget(RenderTexture* target) { RenderTexture::SetActive(target); }

    // The screen's pixels, the size of the screen.
    static RenderTexture& BackBuffer();
    // Reads w x h texels at (x, y) of the active target (the screen when none) into `into` at (destX, destY).
    static void ReadPixels(Texture2D& into, int x, int y, int w, int h, int destX, int destY);

    // Front and back faces swapped (for mirrored views).
    static inline bool invertCulling = false;
};

} // namespace Engine
