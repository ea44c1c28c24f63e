#pragma once

#include "engine/core/math/Color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One vertex of every device mesh: static meshes, skinned meshes, UI and dynamic buffers share the layout.
struct DeviceVertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{0, 0, 1};
    std::array<float, 2> uv0{};
    std::array<float, 2> uv1{};
    std::array<float, 4> color{1, 1, 1, 1};
    std::array<float, 4> boneIndex{};
    std::array<float, 4> boneWeight{};
};

// A rectangle of pixels from the bottom-left corner.
struct DeviceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const DeviceRect&) const = default;
};

enum class DeviceBlend { Off, Alpha, Additive, Premultiplied };
enum class DeviceCull { Off, Back, Front };
enum class DeviceCompare { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class DeviceStencilOp { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };

// The fixed-function state of one draw.
struct DeviceState {
    DeviceBlend blend = DeviceBlend::Off;
    DeviceCull cull = DeviceCull::Back;
    bool depthWrite = true;
    DeviceCompare depthTest = DeviceCompare::LessEqual;
    // RGBA bits, red highest (15: all).
    int colorMask = 15;
    bool stencil = false;
    DeviceCompare stencilCompare = DeviceCompare::Always;
    int stencilRef = 0;
    int stencilReadMask = 255;
    int stencilWriteMask = 255;
    DeviceStencilOp stencilPass = DeviceStencilOp::Keep;
    std::optional<DeviceRect> scissor;
};

// A uniform value by name: up to 16 floats per element, `count` elements (arrays of vectors or matrices).
// Matrices are row-major.
struct DeviceUniform {
    enum class Type { Float, Vec2, Vec3, Vec4, Mat4 };
    std::string name;
    Type type = Type::Float;
    int count = 1;
    std::vector<float> values;
};

// A texture bound to a sampler uniform.
struct DeviceSampler {
    std::string name;
    std::uint32_t texture = 0;
};

// One draw: a mesh (a range of its indices), a program, its uniforms and textures, and the state.
struct DeviceDraw {
    std::uint32_t mesh = 0;
    int firstIndex = 0;
    int indexCount = -1; // -1: to the end
    std::uint32_t program = 0;
    std::vector<DeviceUniform> uniforms;
    std::vector<DeviceSampler> samplers;
    DeviceState state;
};

// The sampling of a texture.
struct DeviceSampling {
    bool bilinear = true;
    bool repeat = false;
};

// What draws pixels: textures, render targets with depth and stencil, meshes and dynamic vertex buffers,
// programs, draws and read-back. Handles are non-zero; zero is "none". The screen's back buffer is a target
// like any other, shown by Present. Texel rows run bottom to top, four bytes (RGBA) a texel; front faces
// wind clockwise on the screen.
class RenderDevice {
public:
    using Handle = std::uint32_t;
    virtual ~RenderDevice() = default;

    virtual std::string_view Name() const = 0;
    // Whether draws produce pixels.
    virtual bool Draws() const = 0;

    virtual Handle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba,
                                 DeviceSampling sampling) = 0;
    // Replaces a texture's texels (a target's keep their size).
    virtual void UpdateTexture(Handle texture, int width, int height, std::span<const std::uint8_t> rgba) = 0;
    virtual void SetSampling(Handle texture, DeviceSampling sampling) = 0;
    virtual void DestroyTexture(Handle texture) = 0;

    // A colour texture with a depth and stencil buffer when `depth` is set.
    virtual Handle CreateTarget(int width, int height, bool depth) = 0;
    // The colour texture of a target, for sampling.
    virtual Handle TargetTexture(Handle target) const = 0;
    // The depth buffer of a target made with one, for sampling (depth 0..1 in red); 0 for none. A draw that
    // samples it draws without that depth buffer.
    virtual Handle TargetDepthTexture(Handle target) const = 0;
    virtual void DestroyTarget(Handle target) = 0;

    virtual Handle CreateMesh(std::span<const DeviceVertex> vertices,
                              std::span<const std::uint32_t> indices) = 0;
    // Replaces the mesh's vertices and indices (a dynamic vertex buffer).
    virtual void UpdateMesh(Handle mesh, std::span<const DeviceVertex> vertices,
                            std::span<const std::uint32_t> indices) = 0;
    virtual void DestroyMesh(Handle mesh) = 0;

    // A program from GLSL ES 3.00 sources; zero with the compiler's or linker's message in `error`.
    virtual Handle CreateProgram(std::string_view vertex, std::string_view fragment, std::string& error) = 0;
    virtual void DestroyProgram(Handle program) = 0;

    // Where the next clears and draws go: a target and the viewport in its pixels, with the depth and
    // stencil buffer of `depth` in place of the target's own when given (a target made with one).
    virtual void SetTarget(Handle target, DeviceRect viewport, Handle depth) = 0;
    // Clears colour (when given), depth and stencil inside `area` of the current target.
    virtual void Clear(std::optional<Color> color, bool depth, bool stencil, DeviceRect area) = 0;
    virtual void Draw(const DeviceDraw& draw) = 0;
    // Copies texels of a target into `rgba` (4 bytes each); false when the device keeps no pixels.
    virtual bool ReadPixels(Handle target, DeviceRect area, std::span<std::uint8_t> rgba) = 0;

    // Shows a target as the frame (through a window's context) once the frame is drawn.
    virtual void Present(Handle target) = 0;

    // Counted since the last ResetCounters: draws and triangles.
    int DrawCount() const { return draws; }
    long long TriangleCount() const { return triangles; }
    void ResetCounters() {
        draws = 0;
        triangles = 0;
    }

    // The device the engine draws with: the null device until one is installed.
    static RenderDevice& Current();
    // Installs a device (null: the null device again); the previous one is destroyed after every
    // listener released what it holds of it.
    static void Install(std::unique_ptr<RenderDevice> device);
    // Called before the device changes, while the old one is still current.
    static void OnChange(std::function<void()> release);

protected:
    void Count(long long triangleCount) {
        ++draws;
        triangles += triangleCount;
    }

private:
    int draws = 0;
    long long triangles = 0;
};

} // namespace Engine
