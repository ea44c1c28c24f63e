#pragma once

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"
#include "engine/core/math/Color.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4 };
enum class TextureDimension { Tex2D = 2, Cube = 4 };

// A two-dimensional texture with its pixels kept in memory.
class Texture2D final : public Texture {
public:
    // The largest side a texture may have; larger sizes are capped.
    static constexpr int kMaxSide = 16384;
    // The decoded size a picture from a server may have: 4096 x 4096 (64 MiB as RGBA).
    static constexpr std::uint64_t kMaxDownloadedPixels = 4096ull * 4096;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true,
              bool linear = false);
    std::string_view TypeName() const override { return "Texture2D"; }

    // The engine's 4 x 4 plain white and opaque black textures.
    static Texture2D* WhiteTexture();
    static Texture2D* BlackTexture();

    int Width() const override { return width; }
    int Height() const override { return height; }
    Color Texel(int x, int y) const override { return GetPixel(x, y); }
    bool MipChain() const { return mipChain; }
    bool IsLinear() const { return linear; }
    TextureFormat Format() const { return format; }
    static std::string_view FormatName(TextureFormat format);
    TextureDimension Dimension() const { return TextureDimension::Tex2D; }
    bool IsReadable() const { return readable; }
    void SetReadable(bool value) { readable = value; }

    // Replaces size, format and pixels with a decoded PNG or JPEG; false, leaving the texture as it was, for
    // bytes that do not decode and, before decoding, for a header that claims more than `maxPixels` (logged:
    // a small file can claim gigabytes of pixels).
    bool LoadImage(std::span<const std::uint8_t> encoded,
                   std::uint64_t maxPixels = static_cast<std::uint64_t>(kMaxSide) * kMaxSide);
    // JPEG at the given quality (1 to 100).
    std::vector<std::uint8_t> EncodeToJPG(int quality = 75) const;
    // PNG of the pixels; empty for a texture without pixels.
    std::vector<std::uint8_t> EncodeToPNG() const;
    // Copies the w x h texels of `source` from (x, y) (from its bottom-left corner) to (destX, destY); the
    // parts outside either texture are skipped.
    void ReadPixels(const Texture& source, int x, int y, int w, int h, int destX, int destY);

    std::vector<Color> GetPixels() const;
    // Replaces the pixels of an RGBA32 texture with four bytes each, rows bottom to top; false when the
    // size or format does not match.
    bool SetPixelData(std::span<const std::uint8_t> rgba);
    // The pixels as four bytes each (RGBA), rows bottom to top.
    std::vector<std::uint8_t> ToRGBA() const;
    // Changes with every change of the pixels.
    int ContentVersion() const { return contentVersion + applyCount; }
    void SetPixels(std::span<const Color> colors);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Changes the size; the pixels are cleared.
    void Resize(int newWidth, int newHeight);
    void Apply() { ++applyCount; }
    int ApplyCount() const { return applyCount; }

private:
    int Channels() const { return static_cast<int>(format); }
    // Replaces the pixels with `bytes` zero bytes.
    void ClearPixels(std::size_t bytes);
    static void FreeBlock(void* block) { std::free(block); }
    using PixelBlock = std::unique_ptr<std::uint8_t[], void (*)(void*)>;
    bool LoadPng(std::span<const std::uint8_t> encoded, std::uint64_t maxPixels);
    // Takes `block` (w x h pixels of `channels` bytes, rows bottom to top) as the pixels.
    void TakePixels(int w, int h, int channels, PixelBlock block);

    int width;
    int height;
    TextureFormat format;
    bool mipChain;
    bool linear;
    bool readable = true;
    int applyCount = 0;
    int contentVersion = 0;
    // Rows bottom to top, Channels() bytes per pixel: a block of the C allocator, or the decoder's own block
    // taken over as it is (freed by its own function).
    PixelBlock pixels{nullptr, &FreeBlock};
    std::size_t pixelBytes = 0;
};

} // namespace Engine
