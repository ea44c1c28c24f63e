#pragma once

#include "engine/render/device/RenderDevice.h"
#include "engine/render/device/gles/GlesContext.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

// Draws with OpenGL ES 3.0 on a context it is given (headless EGL, or a window's). Every target is a
// framebuffer of its own, its depth and stencil a texture that can be sampled; a target drawn with another's
// depth gets a framebuffer for the pair. Present hands one to the context. Programs take the vertex
// attributes a_position, a_normal, a_uv0, a_uv1, a_color, a_boneIndex and a_boneWeight.
class GlesRenderDevice final : public RenderDevice {
public:
    // Makes the context current.
    explicit GlesRenderDevice(std::shared_ptr<GlesContext> context);
    // A device on a headless EGL context, or null with the reason in `error`.
    static std::unique_ptr<GlesRenderDevice> CreateHeadless(std::string& error);
    ~GlesRenderDevice() override;
    GlesRenderDevice(const GlesRenderDevice&) = delete;
    GlesRenderDevice& operator=(const GlesRenderDevice&) = delete;

    std::string_view Name() const override { return "gles"; }
    bool Draws() const override { return true; }
    // The renderer and version strings of the driver.
    std::string Description() const;

    Handle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                         DeviceSampling sampling) override;
    void UpdateTexture(Handle texture, int width, int height, std::span<const std::uint8_t> rgba) override;
    void SetSampling(Handle texture, DeviceSampling sampling) override;
    void DestroyTexture(Handle texture) override;
    Handle CreateTarget(int width, int height, bool depth) override;
    Handle TargetTexture(Handle target) const override;
    Handle TargetDepthTexture(Handle target) const override;
    void DestroyTarget(Handle target) override;
    Handle CreateMesh(std::span<const DeviceVertex> vertices,
                      std::span<const std::uint32_t> indices) override;
    void UpdateMesh(Handle mesh, std::span<const DeviceVertex> vertices,
                    std::span<const std::uint32_t> indices) override;
    void DestroyMesh(Handle mesh) override;
    Handle CreateProgram(std::string_view vertex, std::string_view fragment, std::string& error) override;
    void DestroyProgram(Handle program) override;
    void SetTarget(Handle target, DeviceRect viewport, Handle depth) override;
    void Clear(std::optional<Color> color, bool depth, bool stencil, DeviceRect area) override;
    void Draw(const DeviceDraw& draw) override;
    bool ReadPixels(Handle target, DeviceRect area, std::span<std::uint8_t> rgba) override;
    void Present(Handle target) override;

private:
    struct Target {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depthStencil = 0;
        // The colour texture alone, for draws that sample the target's own depth.
        unsigned colorOnly = 0;
        // The sampler handle of depthStencil.
        Handle depthTexture = 0;
        int width = 0;
        int height = 0;
    };
    struct MeshBuffers {
        unsigned vertexArray = 0;
        unsigned vertices = 0;
        unsigned indices = 0;
        int indexCount = 0;
    };
    struct Program {
        unsigned id = 0;
        std::unordered_map<std::string, int> locations;
    };

    Target MakeTarget(int width, int height, bool depth);
    void FreeTarget(Target& t);
    int Location(Program& program, const std::string& name);
    void Apply(const DeviceState& state);
    // Binds a framebuffer drawing into the colour of `color` and the depth of `depth` (0: none).
    void Bind(unsigned framebuffer, Handle color, Handle depth);
    // Some other framebuffer is bound.
    void Forget();
    // The framebuffer of one target's colour and another's depth and stencil.
    unsigned PairFramebuffer(Handle color, Handle depth);
    // Rebinds the colour of the bound framebuffer alone when a draw samples its depth.
    void DetachSampledDepth(const DeviceDraw& draw);

    std::shared_ptr<GlesContext> context;
    Handle next = 0;
    // The bound framebuffer (~0: unknown) and the targets of its colour and depth.
    unsigned bound = ~0u;
    Handle boundColor = 0;
    Handle boundDepth = 0;
    std::map<Handle, unsigned> textures;
    std::map<Handle, Target> targets;
    // The target of each depth sampler handle, and the framebuffers of (colour, depth) pairs.
    std::map<Handle, Handle> depthTextures;
    std::map<std::pair<Handle, Handle>, unsigned> pairs;
    std::map<Handle, MeshBuffers> meshes;
    std::map<Handle, Program> programs;
};

} // namespace Engine
