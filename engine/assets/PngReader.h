#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct png_struct_def;
struct png_info_def;

namespace Engine {

// Decodes a PNG picture with libpng, row by row, into a pixel block the caller owns: the picture is never
// held beside its pixels. The pixels are those of the engine's other decoder: 8 bits per channel (the high
// byte of 16-bit samples), palette and low-bit gray expanded, gray as RGB, no gamma correction; RGB, or
// RGBA when the picture has an alpha channel or a transparent palette.
class PngReader {
public:
    // True when `bytes` begin with the PNG signature.
    static bool Recognises(std::span<const std::uint8_t> bytes);

    // `encoded` must outlive the reader.
    explicit PngReader(std::span<const std::uint8_t> encoded);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the chunks before the pixel data; false when they do not read as a PNG picture.
    bool ReadHeader();
    int Width() const { return width; }
    int Height() const { return height; }
    // 3 (RGB) or 4 (RGBA).
    int Channels() const { return channels; }
    std::size_t PixelBytes() const { return static_cast<std::size_t>(width) * height * channels; }

    // After ReadHeader: decodes the pixels into `block` (PixelBytes() long), rows bottom to top; false when
    // the data is damaged or cut short (the block then holds part of the picture).
    bool ReadPixels(std::uint8_t* block);

private:
    // Where libpng reads from: plain data, as it is used across libpng's error jumps.
    struct Source {
        const std::uint8_t* data;
        std::size_t size;
        std::size_t offset;
    };
    // libpng's read function: the next `length` bytes of the source, or libpng's error when it has fewer.
    static void Read(png_struct_def* png, std::uint8_t* out, std::size_t length);

    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    Source source;
    int width = 0;
    int height = 0;
    int channels = 0;
};

} // namespace Engine
