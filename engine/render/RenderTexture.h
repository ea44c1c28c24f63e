#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

enum class RenderTextureFormat {
    ARGB32 = 0,
    Depth = 1,
    ARGBHalf = 2,
    Shadowmap = 3,
    RGB565 = 4,
    Default = 7,
    DefaultHDR = 9,
    ARGBFloat = 11,
    RFloat = 14,
    RHalf = 15,
    R8 = 16,
};
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture;

// One buffer of a render texture: the texture and whether it is its depth buffer.
struct RenderBuffer {
    Ref<RenderTexture> texture;
    bool depth = false;
    bool operator==(const RenderBuffer&) const = default;
};

// A texture cameras and blits render into. It exists on the render device between Create and Release, and
// loses its contents with the device. On a device that draws, its texels live on the device and reads copy
// them back once per change; on the null device they are kept here for the blits computed on the CPU, and
// until something writes single texels the whole texture is one colour.
class RenderTexture final : public Texture {
public:
    RenderTexture(int w, int h, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;
    std::string_view TypeName() const override { return "RenderTexture"; }

    int Width() const override { return width; }
    int Height() const override { return height; }
    int Depth() const { return depth; }
    RenderTextureFormat Format() const { return format; }
    bool IsLinear() const { return readWrite == RenderTextureReadWrite::Linear; }
    // Size and depth change only while the texture is not created.
    void SetSize(int w, int h);
    void SetDepth(int bits);

    // Creates the texture on the device; false (and an error in the log) for a size that is not positive
    // or too large, or a format the device does not support.
    bool Create();
    bool IsCreated() const { return created; }
    // Frees the device texture; the object stays usable and is created again on its next use.
    void Release();
    // Marks the contents as not needed any more.
    void DiscardContents() { ++discardCount; }
    int DiscardCount() const { return discardCount; }
    RenderBuffer ColorBuffer() { return {Ref<RenderTexture>(this), false}; }
    RenderBuffer DepthBuffer() { return {Ref<RenderTexture>(this), true}; }

    // The device target of the created texture, or 0.
    std::uint32_t DeviceTarget() const { return target; }
    // Makes the texture the device's target with the viewport `viewport` (pixels; the whole texture when
    // empty), with the depth and stencil buffer of `depth` (one with a depth buffer) in place of its own when
    // given, and marks its texels as drawn; 0 when it cannot be created.
    std::uint32_t BindTarget(int x = 0, int y = 0, int w = 0, int h = 0, RenderTexture* depth = nullptr);

    // Sends texels written here to the device, before the device reads or draws into them.
    void Upload();

    Color Texel(int x, int y) const override;
    void SetTexel(int x, int y, Color c);
    // Sets every texel to `c`.
    void Fill(Color c);
    // Whether every texel holds the same colour (the fill colour).
    bool IsUniform() const { return texels.empty() && !stale; }

    int antiAliasing = 1;
    bool useMipMap = false;

    // The texture blits and reads use when no target is given; null is the screen.
    static RenderTexture* Active() { return active.Get(); }
    static void SetActive(RenderTexture* rt);

    // A texture from the temporary pool (see RenderTexturePool).
    static RenderTexture* GetTemporary(int w, int h, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int antiAliasing = 1);
    static void ReleaseTemporary(RenderTexture* rt);

    // The device lost every texture: all read as not created and their contents are gone.
    static void LoseDevice();

private:
    int width;
    int height;
    int depth;
    RenderTextureFormat format;
    RenderTextureReadWrite readWrite;
    bool created = false;
    int discardCount = 0;
    // Copies the device's texels into `texels` when they changed since the last copy.
    void ReadBack() const;

    mutable Color fill = Color::Clear();
    mutable std::vector<Color> texels; // empty while uniform; rows bottom to top
    // The device drew since the texels were last read back.
    mutable bool stale = false;
    // Texels were written here since the device last got them.
    bool written = false;
    std::uint32_t target = 0;
    static inline Ref<RenderTexture> active;
};

} // namespace Engine
