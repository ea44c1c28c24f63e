#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/render/device/RenderDevice.h"

#include <string>
#include <vector>

namespace Engine {

class Camera;
class Light;
class Material;
class Mesh;
class RenderTexture;
class Renderer;
class Shader;
class ShaderProperties;
class ShadowMap;
class Texture;

// What a draw on the device is made of, from the engine's state: a material's values over the global ones
// and a property block's over both as uniforms and textures, its keywords as defines, its queue and pass as
// blend, cut-out, cull and depth state, the camera's matrices, the directional light, ambient and fog.
// Draws only when the device draws.
class DeviceDrawer {
public:
    // The view of a camera on its target: where it draws and with which matrices.
    struct View {
        RenderTexture* target = nullptr;
        DeviceRect viewport;
        Matrix4x4 view;
        Matrix4x4 projection;
        Vector3 position;
        float nearPlane = 0.3f;
        float farPlane = 1000;
        // The render's directional shadow map, when it drew one.
        const ShadowMap* shadows = nullptr;
        // The texture whose depth buffer draws test and write, when not the target's own.
        RenderTexture* depth = nullptr;
        // Makes the target (with `depth`) the device's target at the viewport; 0 when it cannot be.
        std::uint32_t Bind() const;
    };
    static bool Active();

    // The camera's view on `target` (its colour target or the screen's back buffer); on its own colour target
    // with its separate depth buffer, when it has one.
    static View ViewOf(const Camera& camera, RenderTexture& target);
    // The texture whose depth buffer the camera draws with when that is not its colour target's (target
    // buffers of two textures), or null.
    static RenderTexture* SeparateDepth(const Camera& camera);
    // Clears the camera's viewport by its clear flags: the skybox (the camera's own, else the render
    // settings'), the background colour, depth only, or nothing.
    static void Clear(const Camera& camera, const View& view);

    // Draws one sub-mesh of a renderer with a material (and `shader` in place of its own when given).
    static void DrawRenderer(const View& view, const Renderer& renderer, const Material& material,
                             int subMesh, const Shader* shader, int pass);
    // Draws a mesh at a matrix with a material, every sub-mesh.
    static void DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& objectToWorld,
                         const Material* material);
    // Draws device geometry (a range of a device mesh) with a material's program and values, `block`'s
    // values over them and `state` in place of the material's when given; for the UI and effects that build
    // their own vertices. Without a shader the program is the built-in `family`'s.
    static void DrawGeometry(const View& view, RenderDevice::Handle mesh, int firstIndex, int indexCount,
                             const Matrix4x4& objectToWorld, const Material* material,
                             const ShaderProperties* block, const DeviceState* state,
                             std::string_view family);

    // Draws the depth of `depth`'s depth buffer, as the view's camera wrote it, into the texture's colour
    // within the view's viewport, in the custom depth encoding: the distance from the camera over the far
    // plane's, as grey (white: far and beyond).
    static void ResolveDepth(const View& view, RenderTexture& depth);

    // A blit on the device: `source` through the material's pass (the pass's own program, else the
    // built-in program of a post-processing shader's pass, else the built-in "Copy", "CopyFlipY", "BlurX",
    // "BlurY" and "ColorTint" passes by name) into `destination`. False when the pass has no program (the
    // destination is then a plain copy).
    static bool Blit(const Texture& source, RenderTexture& destination, const Material* material, int pass);

    // The values a material draws with: globals, then the material's, then the block's.
    static void Uniforms(const ShaderProperties& values, std::vector<DeviceUniform>& uniforms,
                         std::vector<DeviceSampler>& samplers);
    // A matrix as a uniform.
    static DeviceUniform MatrixUniform(std::string name, const Matrix4x4& m);
    // The directional light meshes are lit by: the render settings' sun, else the first enabled one.
    static Light* Sun();
    // A skinned renderer's bones as "_Bones" (they carry the vertices to world space, so `objectToWorld`
    // becomes the identity); false for a renderer that is not skinned.
    static bool Skin(const Renderer& renderer, const Mesh& mesh, Matrix4x4& objectToWorld,
                     std::vector<DeviceUniform>& uniforms);
    // The fixed-function state of a material's pass.
    static DeviceState StateOf(const Material* material, const Shader* shader, int pass);
    // The defines of a draw: the enabled keywords the shader declares (all enabled ones when it declares
    // none), material and global.
    static std::vector<std::string> Defines(const Material* material, const Shader* shader);
};

} // namespace Engine
