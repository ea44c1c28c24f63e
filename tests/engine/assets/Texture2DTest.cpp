/*
 * Pictures are made in memory, with libpng for PNG, by hand for BMP and TGA and with the engine's
 * own encoder for JPEG, and passed to `Texture2D::LoadImage`. Valid PNGs are compared pixel by
 * pixel with what stb_image decodes from the same bytes. Refused pictures must return false and
 * leave the existing texture in place, which is why those tests reuse one small texture across
 * their cases.
 */
#include "engine/assets/Texture2D.h"

#include "support/EngineFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <png.h>
#include <stb_image.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Engine::Texture2D;
using Engine::TextureFormat;

class Texture2DTest : public EngineFixture {};

// A PNG picture as libpng writes it: every sample filled from a fixed pattern, so each bit depth, palette
// entry and transparency case gets varied pixels.
struct PngCase {
    std::string name;
    int color;
    int depth;
    bool interlaced = false;
    // Entries of the palette's alpha (palette pictures), or whether a gray or RGB picture carries a
    // transparent color.
    int transparent = 0;
    bool gamma = false;
};

// libpng does not allow its error handler to return, so the failure is recorded first and the
// process then ends.
[[noreturn]] void WriteFailed(png_structp, png_const_charp message) {
    ADD_FAILURE() << "libpng cannot write the case: " << message;
    std::abort();
}

void Append(png_structp png, png_bytep data, size_t length) {
    // The pointer is the output vector that `WritePng` registers with `png_set_write_fn`; it has
    // to outlive the writing.
    auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}

std::vector<std::uint8_t> WritePng(const PngCase& c, int width, int height) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, WriteFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, width, height, c.depth, c.color,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    png_color_16 key{};
    if (c.color == PNG_COLOR_TYPE_PALETTE) {
        // There are as many entries as the depth can index, 16 for 4 bits, so that any random
        // pixel below is a valid index. The casts wrap: entry 6 has red 282 - 256 = 26.
        for (int i = 0; i < 1 << c.depth; ++i) {
            palette.push_back({static_cast<png_byte>(i * 47), static_cast<png_byte>(255 - i * 13),
                               static_cast<png_byte>(i * 7 + 90)});
        }
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // The first entries get alphas 0, 50, 100 and so on. Palette entries beyond this list
        // count as opaque in PNG.
        for (int i = 0; i < c.transparent; ++i) {
            alphas.push_back(static_cast<png_byte>(i * 50));
        }
    } else if (c.transparent > 0) {
        key.red = key.green = key.blue = key.gray = 3;
    }
    if (!alphas.empty() || c.transparent > 0) {
        // Palette pictures pass their alpha list. Gray and RGB ones pass no list and a count of 0,
        // and `key` carries the transparent color instead.
        png_set_tRNS(png, info, alphas.empty() ? nullptr : alphas.data(), static_cast<int>(alphas.size()),
                     &key);
    }
    if (c.gamma) {
        png_set_gAMA(png, info, 1.0 / 2.2);
    }
    // The palette, transparency and gamma must be set before this call, since it writes the chunks
    // that precede the picture data.
    png_write_info(png, info);
    // The row size follows from the header fields set above: 13 pixels take 2 bytes at 1 bit each
    // and 104 bytes as 16-bit RGBA.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(png_get_rowbytes(png, info)));
    std::vector<png_bytep> rowPointers;
    unsigned seed = 7;
    for (auto& row : rows) {
        for (png_byte& b : row) {
            // A fixed seed gives the same picture on every run, and unsigned overflow wraps by
            // definition. The byte is taken from bits 16 to 23 because the low bits of such a
            // generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            b = static_cast<png_byte>(seed >> 16);
        }
        // The pointers stay valid because neither `rows` nor its elements are resized before the
        // image is written.
        rowPointers.push_back(row.data());
    }
    // Given the whole image at once, libpng goes through the interlace passes itself.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each kind of PNG decodes to the pixels the engine's other decoder gives it, in the same format.
TEST_F(Texture2DTest, PngPicturesDecodeToThePixelsOfTheOtherDecoder) {
    const PngCase cases[] = {
        {"RGBA 8-bit", PNG_COLOR_TYPE_RGBA, 8},
        {"RGB 8-bit, gamma chunk left unapplied", PNG_COLOR_TYPE_RGB, 8, false, 0, true},
        {"RGB 8-bit with a transparent color", PNG_COLOR_TYPE_RGB, 8, false, 1},
        {"gray 8-bit", PNG_COLOR_TYPE_GRAY, 8},
        {"gray and alpha 8-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"palette with a partial alpha", PNG_COLOR_TYPE_PALETTE, 8, false, 5},
        {"4-bit palette without alpha", PNG_COLOR_TYPE_PALETTE, 4},
        {"RGBA 16-bit", PNG_COLOR_TYPE_RGBA, 16},
        {"gray 16-bit with a transparent gray", PNG_COLOR_TYPE_GRAY, 16, false, 1},
        {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, true},
        {"interlaced 2-bit palette with alpha", PNG_COLOR_TYPE_PALETTE, 2, true, 3},
        {"1-bit gray", PNG_COLOR_TYPE_GRAY, 1},
        {"interlaced 4-bit gray", PNG_COLOR_TYPE_GRAY, 4, true},
    };
    for (const PngCase& c : cases) {
        // A width of 13 leaves rows of 1, 2 and 4-bit pixels ending inside a byte, so the padding
        // bits have to be ignored. Unequal sides would expose swapped dimensions.
        const int width = 13;
        const int height = 11;
        const std::vector<std::uint8_t> png = WritePng(c, width, height);
        int w = 0;
        int h = 0;
        int channels = 0;
        ASSERT_EQ(stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels), 1)
            << c.name;
        // Pictures without alpha (1 or 3 channels) are compared as RGB, those with it (2 or 4) as
        // RGBA. The same choice decides the texture format expected below.
        const int wanted = channels == 3 || channels == 1 ? 3 : 4;
        // The texture's rows are expected bottom first, so stb_image has to flip its output. This
        // is a setting of the library, not of one call, and it stays on afterwards.
        stbi_set_flip_vertically_on_load(1);
        stbi_uc* expected =
            stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, wanted);
        ASSERT_NE(expected, nullptr) << c.name;
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < width * height; ++i) {
            const stbi_uc* p = expected + static_cast<size_t>(i) * wanted;
            // Three-channel pixels get an alpha of 255 to match the four bytes per pixel of
            // `ToRGBA`.
            rgba.insert(rgba.end(), {p[0], p[1], p[2], wanted == 4 ? p[3] : stbi_uc{255}});
        }
        stbi_image_free(expected);

        Texture2D texture(1, 1);
        ASSERT_TRUE(texture.LoadImage(png)) << c.name;
        EXPECT_EQ(texture.Width(), width) << c.name;
        EXPECT_EQ(texture.Height(), height) << c.name;
        EXPECT_EQ(texture.Format(), wanted == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24) << c.name;
        EXPECT_EQ(texture.ToRGBA(), rgba) << c.name;
    }
}

// Damaged and cut-short pictures are refused and leave the texture as it was.
TEST_F(Texture2DTest, DamagedPngPicturesAreRefused) {
    const std::vector<std::uint8_t> good = WritePng({"RGB", PNG_COLOR_TYPE_RGB, 8, true}, 40, 30);
    // The picture data starts after the signature (8 bytes), the header chunk (25) and the data chunk's
    // length and type (8).
    const size_t data = 8 + 25 + 8;
    // This guards the offsets used below: another chunk between the header and the data would
    // shift them.
    ASSERT_EQ(std::string(good.begin() + data - 4, good.begin() + data), "IDAT");
    // PNG stores lengths with the most significant byte first. The first byte is widened before
    // its shift by 24, which could otherwise overflow an int.
    const size_t dataLength = static_cast<size_t>(good[data - 8]) << 24 | good[data - 7] << 16 |
                              good[data - 6] << 8 | good[data - 5];
    // After the data come its 4-byte checksum and the 12 bytes of the end chunk. With a second
    // data chunk the cuts and checksums below would land in the wrong places.
    ASSERT_EQ(data + dataLength + 4 + 12, good.size()) << "one data chunk, then the end chunk";
    const auto cut = [&](size_t size) {
        return std::vector<std::uint8_t>(good.begin(), good.begin() + size);
    };
    // Damaged compressed data under a correct checksum reaches the inflater.
    std::vector<std::uint8_t> inflateDamaged = good;
    // Starting two bytes in spares the zlib header, so that the damage falls on the compressed
    // stream behind it.
    for (size_t i = data + 2; i < data + dataLength; i += 3) {
        inflateDamaged[i] ^= 0x5A;
    }
    // A PNG checksum covers the chunk's type and data but not its length, hence the four type
    // bytes first and the damaged data continuing from that result.
    const uLong crc = crc32(crc32(0, good.data() + data - 4, 4), inflateDamaged.data() + data, dataLength);
    for (int i = 0; i < 4; ++i) {
        inflateDamaged[data + dataLength + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    std::vector<std::uint8_t> checksumWrong = good;
    // One bit changes while the stored checksum stays, so the two no longer agree.
    checksumWrong[data + dataLength / 2] ^= 0x01;
    std::vector<std::uint8_t> zeroWidth = good;
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;

    struct Damage {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    const Damage cases[] = {
        {"the signature only", cut(8)},
        {"cut inside the header", cut(20)},
        {"the header only", cut(33)},
        {"cut inside the picture data", cut(data + dataLength / 2)},
        {"no end chunk", cut(good.size() - 12)},
        {"a wrong checksum", checksumWrong},
        {"damaged compressed data", inflateDamaged},
        {"a zero width", zeroWidth},
    };
    Texture2D texture(3, 2, TextureFormat::RGBA32);
    // A colored pixel makes the old content recognizable, so a picture partly written before its
    // refusal would show in the comparison with `before`.
    texture.SetPixel(1, 1, Engine::Color(1, 0, 0, 1));
    const std::vector<std::uint8_t> before = texture.ToRGBA();
    for (const Damage& c : cases) {
        EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.name;
        EXPECT_EQ(texture.Width(), 3) << c.name;
        EXPECT_EQ(texture.Format(), TextureFormat::RGBA32) << c.name;
        EXPECT_EQ(texture.ToRGBA(), before) << c.name;
    }
    // The undamaged picture loads into the same texture, which shows that the refusals came from
    // the damage and left the texture usable.
    EXPECT_TRUE(texture.LoadImage(good));
    EXPECT_EQ(texture.Width(), 40);
}

// Only PNG and JPEG pictures load: formats the other decoder also knows are refused before it reads them
// (a short 16-bit PGM header once read past its input there), and a JPEG picture still loads.
TEST_F(Texture2DTest, OnlyPngAndJpegPicturesLoad) {
    // The maximum value 4446 is above 255, which makes the samples 16-bit, and no samples follow
    // it.
    const std::string pgm = "P5444\n74\n4446";
    // The 58 bytes are 54 of headers, three for the pixel and one that pads the row to a multiple
    // of four. Multi-byte fields are little-endian, so setting their low byte is enough.
    std::vector<std::uint8_t> bmp(58, 0); // a 1 x 1 picture of 24 bits
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[2] = 58;
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[18] = bmp[22] = 1;
    bmp[26] = 1;
    bmp[28] = 24;
    bmp[54] = 0xFF;
    // The explicit length is needed because the text holds zero bytes, at the first of which the
    // string would otherwise end. It counts 18 header bytes and one 3-byte pixel.
    const std::string tga("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\xFF\0\0", 21);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Whether the other decoder reads the header, so the refusal is the format's, not the bytes'.
        bool readable;
    } refused[] = {
        {"a short 16-bit PGM", {pgm.begin(), pgm.end()}, false},
        {"a BMP", bmp, true},
        {"a TGA", {tga.begin(), tga.end()}, true},
    };
    Texture2D texture(3, 2, TextureFormat::RGBA32);
    for (const auto& c : refused) {
        int w = 0;
        int h = 0;
        int n = 0;
        if (c.readable) {
            EXPECT_NE(stbi_info_from_memory(c.bytes.data(), static_cast<int>(c.bytes.size()), &w, &h, &n), 0)
                << c.name;
        }
        EXPECT_FALSE(texture.LoadImage(c.bytes)) << c.name;
        EXPECT_EQ(texture.Width(), 3) << c.name;
    }

    Texture2D picture(4, 2, TextureFormat::RGB24);
    const std::vector<std::uint8_t> jpeg = picture.EncodeToJPG();
    ASSERT_GT(jpeg.size(), 3u);
    EXPECT_TRUE(texture.LoadImage(jpeg));
    // The width changes from 3 to 4, so this check fails if the JPEG leaves the old texture in
    // place.
    EXPECT_EQ(texture.Width(), 4);
    EXPECT_EQ(texture.Height(), 2);
}

} // namespace
