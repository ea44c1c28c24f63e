/*
 * Holds a picture in memory as tightly packed bytes, bottom row first, and converts it to and from
 * PNG, JPEG and colours. The pixel block carries its own deleter, so memory from the C allocator
 * and from the image decoder can both be held. Loading checks the header and size before decoding
 * and replaces the current picture only once decoding has succeeded. Pixel writes, loads and
 * resizes raise contentVersion.
 */
#include "engine/assets/Texture2D.h"

#include "engine/assets/PngReader.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine {

namespace {

std::uint8_t ToByte(float v) {
    // Clamps before scaling, so out-of-range colours saturate instead of wrapping; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Write callback for the image encoder, which may deliver one picture in several pieces; each is
// appended to the vector passed as context.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

// Negative sizes become 0 and give a texture with no pixel block. The block size uses the clamped
// members, not the arguments.
Texture2D::Texture2D(int w, int h, TextureFormat f, bool mips, bool lin)
    : width(std::clamp(w, 0, kMaxSide)), height(std::clamp(h, 0, kMaxSide)), format(f), mipChain(mips),
      linear(lin) {
    ClearPixels(static_cast<size_t>(width) * height * Channels());
}

void Texture2D::ClearPixels(std::size_t bytes) {
    // The old block is released before the new one is requested, so the two are never held
    // together.
    pixels.reset();
    pixelBytes = 0;
    if (bytes == 0) {
        return;
    }
    // Zeroed memory makes every channel start at 0, so a new RGBA32 texture is transparent black.
    void* block = std::calloc(bytes, 1);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    pixels = {static_cast<std::uint8_t*>(block), &FreeBlock};
    pixelBytes = bytes;
}

namespace {

std::shared_ptr<Texture2D> Plain(std::string_view name, Color c) {
    auto t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    t->SetName(name);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            t->SetPixel(x, y, c);
        }
    }
    t->Apply();
    return t;
}

} // namespace

Texture2D* Texture2D::WhiteTexture() {
    // Built on the first call and kept for the rest of the program; each call returns the same
    // texture, which the caller must not delete.
    static const std::shared_ptr<Texture2D> white = Plain("WhiteTexture", Color::White());
    return white.get();
}

Texture2D* Texture2D::BlackTexture() {
    static const std::shared_ptr<Texture2D> black = Plain("BlackTexture", Color::Black());
    return black.get();
}

std::string_view Texture2D::FormatName(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8:
        return "Alpha8";
    case TextureFormat::RGB24:
        return "RGB24";
    case TextureFormat::RGBA32:
        return "RGBA32";
    }
    return {};
}

namespace {

// A damaged or hostile header can claim a size no texture has, or gigabytes of pixels in a small file.
bool SizeAllowed(int w, int h, std::uint64_t maxPixels) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    // The product is taken in 64 bits because two int sides can multiply past int: 50000 by 50000
    // is 2.5 billion.
    if (w > Texture2D::kMaxSide || h > Texture2D::kMaxSide ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > maxPixels) {
        Log::Warning(TextFormat::Format(
            "picture refused: {0}x{1} pixels, more than the {2} allowed", w, h,
            std::min(maxPixels, static_cast<std::uint64_t>(Texture2D::kMaxSide) * Texture2D::kMaxSide)));
        return false;
    }
    return true;
}

// A JPEG stream starts with its start-of-image marker and the next marker's lead byte.
bool IsJpeg(std::span<const std::uint8_t> encoded) {
    return encoded.size() >= 3 && encoded[0] == 0xFF && encoded[1] == 0xD8 && encoded[2] == 0xFF;
}

} // namespace

// Returns false and leaves the current pixels and format as they were on any refusal or decoding
// failure.
bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded, std::uint64_t maxPixels) {
    // The decoder takes its length as an int, so longer input is refused before the casts below.
    if (encoded.empty() || encoded.size() > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    if (PngReader::Recognises(encoded)) {
        return LoadPng(encoded, maxPixels);
    }
    // Pictures are PNG or JPEG: the decoder's other formats never reach it.
    if (!IsJpeg(encoded)) {
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reads only the header, so an oversized picture is turned away before memory for its pixels
    // is allocated.
    if (stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels) == 0 ||
        !SizeAllowed(w, h, maxPixels)) {
        return false;
    }
    // Grey and three-channel pictures are stored as RGB, anything else with an alpha byte;
    // TakePixels handles just these two layouts.
    const int wanted = channels == 3 || channels == 1 ? 3 : 4;
    // The decoder puts the top row first by default, while pixels here start at the bottom. The
    // setting belongs to the library, not the call, so it is set before each load.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* decoded =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, wanted);
    if (decoded == nullptr) {
        return false;
    }
    // The decoded block becomes the pixels: a picture is held once, not copied.
    TakePixels(w, h, wanted, {decoded, &stbi_image_free});
    return true;
}

bool Texture2D::LoadPng(std::span<const std::uint8_t> encoded, std::uint64_t maxPixels) {
    PngReader reader(encoded);
    if (!reader.ReadHeader() || !SizeAllowed(reader.Width(), reader.Height(), maxPixels)) {
        return false;
    }
    // The rows are decoded straight into the texture's own block.
    PixelBlock block{static_cast<std::uint8_t*>(std::malloc(reader.PixelBytes())), &FreeBlock};
    // On failure the block frees itself through its deleter when this returns.
    if (block == nullptr || !reader.ReadPixels(block.get())) {
        return false;
    }
    TakePixels(reader.Width(), reader.Height(), reader.Channels(), std::move(block));
    return true;
}

// Takes ownership of a block that must hold w * h * channels bytes, with channels 3 or 4. The
// format follows the channel count, so loading into an Alpha8 texture changes its format.
void Texture2D::TakePixels(int w, int h, int channels, PixelBlock block) {
    width = w;
    height = h;
    format = channels == 3 ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    pixels = std::move(block);
    pixelBytes = static_cast<size_t>(w) * h * channels;
    ++contentVersion;
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> out;
    if (width == 0 || height == 0) {
        return out;
    }
    // Image files store the top row first, so the rows are flipped back on the way out.
    stbi_flip_vertically_on_write(1);
    stbi_write_jpg_to_func(AppendBytes, &out, width, height, Channels(), pixels.get(),
                           std::clamp(quality, 1, 100));
    return out;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    if (width == 0 || height == 0) {
        return out;
    }
    stbi_flip_vertically_on_write(1);
    // The last argument is the row stride in bytes; rows have no padding between them.
    stbi_write_png_to_func(AppendBytes, &out, width, height, Channels(), pixels.get(), width * Channels());
    return out;
}

void Texture2D::ReadPixels(const Texture& source, int x0, int y0, int w, int h, int destX, int destY) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x;
            const int sy = y0 + y;
            // Source positions outside the texture are skipped, not clamped: with x0 -2 and w 5,
            // only destination columns destX + 2 to destX + 4 are written. SetPixel drops those
            // outside the destination.
            if (sx >= 0 && sy >= 0 && sx < source.Width() && sy < source.Height()) {
                SetPixel(destX + x, destY + y, source.Texel(sx, sy));
            }
        }
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    if (width == 0 || height == 0) {
        return Color();
    }
    // Reads outside the texture take the nearest edge pixel, whereas SetPixel ignores such
    // positions.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In an RGB24 texture 4 wide, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * Channels()];
    switch (format) {
    case TextureFormat::Alpha8:
        // Only alpha is stored, so the colour reads as white.
        return Color(1, 1, 1, p[0] / 255.0f);
    case TextureFormat::RGB24:
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    case TextureFormat::RGBA32:
        break;
    }
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    // Raised once per pixel written, and not for positions outside the texture.
    ++contentVersion;
    std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * Channels()];
    switch (format) {
    case TextureFormat::Alpha8:
        p[0] = ToByte(c.a);
        return;
    case TextureFormat::RGB24:
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
        return;
    case TextureFormat::RGBA32:
        p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
        return;
    }
}

bool Texture2D::SetPixelData(std::span<const std::uint8_t> rgba) {
    // The data must match exactly, four bytes per pixel with the bottom row first; otherwise
    // nothing is changed.
    if (format != TextureFormat::RGBA32 || rgba.size() != pixelBytes) {
        return false;
    }
    std::copy(rgba.begin(), rgba.end(), pixels.get());
    ++contentVersion;
    return true;
}

// Expands any format to four bytes per pixel: Alpha8 becomes white with its alpha, RGB24 gets
// alpha 255. An empty texture gives an empty vector.
std::vector<std::uint8_t> Texture2D::ToRGBA() const {
    std::vector<std::uint8_t> out(static_cast<size_t>(width) * height * 4);
    const int channels = Channels();
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        const std::uint8_t* p = &pixels[i * static_cast<size_t>(channels)];
        std::uint8_t* o = &out[i * 4];
        if (format == TextureFormat::Alpha8) {
            o[0] = o[1] = o[2] = 255;
            o[3] = p[0];
        } else {
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o[3] = channels == 4 ? p[3] : 255;
        }
    }
    return out;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(width) * height);
    // Bottom row first, left to right, the order SetPixels expects back.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            out.push_back(GetPixel(x, y));
        }
    }
    return out;
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    // Extra colours are ignored, and with too few the remaining pixels keep their values. A zero
    // width makes the count 0, so the division by width below is never reached.
    const size_t count = std::min(colors.size(), static_cast<size_t>(width) * height);
    for (size_t i = 0; i < count; ++i) {
        // With width 4, colour 6 goes to x 2, y 1.
        SetPixel(static_cast<int>(i % width), static_cast<int>(i / width), colors[i]);
    }
}

// Does not scale the picture: the old pixels are dropped and the new block starts zeroed, in the
// same format.
void Texture2D::Resize(int newWidth, int newHeight) {
    width = std::clamp(newWidth, 0, kMaxSide);
    height = std::clamp(newHeight, 0, kMaxSide);
    ClearPixels(static_cast<size_t>(width) * height * Channels());
    ++contentVersion;
}

} // namespace Engine
