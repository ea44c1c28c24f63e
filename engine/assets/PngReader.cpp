#include "engine/assets/PngReader.h"

#include <algorithm>
#include <csetjmp>
#include <png.h>

namespace Engine {

namespace {

// Every libpng error ends in the jump back to the function that called into libpng; warnings are dropped.
[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The functions below hold setjmp frames: only plain data lives in them, as libpng's errors jump out of
// their calls without unwinding.

bool ReadInfo(png_structp png, png_infop info, int& width, int& height, int& channels) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    const int color = png_get_color_type(png, info);
    const bool alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 ||
                       (color == PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS) != 0);
    channels = alpha ? 4 : 3;
    return true;
}

bool DecodeRows(png_structp png, png_infop info, std::uint8_t* block, int width, int height, int channels) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const int color = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) {
        png_set_strip_16(png);
    }
    if (color == PNG_COLOR_TYPE_PALETTE) {
        // A palette's tRNS becomes alpha with it; a gray or RGB picture's tRNS is left out, as no alpha is
        // wanted for it.
        png_set_palette_to_rgb(png);
    }
    if ((color & PNG_COLOR_MASK_COLOR) == 0) {
        if (depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        png_set_gray_to_rgb(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_size_t stride = static_cast<png_size_t>(width) * channels;
    if (png_get_channels(png, info) != channels || png_get_rowbytes(png, info) != stride) {
        return false;
    }
    // Each pass of an interlaced picture adds its pixels to the rows the passes before it left.
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            png_read_row(png, block + static_cast<png_size_t>(height - 1 - y) * stride, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool PngReader::Recognises(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

PngReader::PngReader(std::span<const std::uint8_t> encoded) : source{encoded.data(), encoded.size(), 0} {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (png == nullptr) {
        return;
    }
    info = png_create_info_struct(png);
    if (info == nullptr) {
        return;
    }
    png_set_read_fn(png, &source, &PngReader::Read);
    // Only the chunks that make the pixels are read (no gamma, colour profile or text): the others are
    // skipped unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
}

PngReader::~PngReader() {
    if (png != nullptr) {
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
}

void PngReader::Read(png_struct_def* png, std::uint8_t* out, std::size_t length) {
    auto& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (length > source.size - source.offset) {
        png_error(png, "cut short");
    }
    std::copy_n(source.data + source.offset, length, out);
    source.offset += length;
}

bool PngReader::ReadHeader() {
    return info != nullptr && ReadInfo(png, info, width, height, channels);
}

bool PngReader::ReadPixels(std::uint8_t* block) {
    return channels != 0 && DecodeRows(png, info, block, width, height, channels);
}

} // namespace Engine
