/*
 * Opens a font asset's bytes with FreeType and answers text layout's questions about glyph
 * metrics, kerning and line extents in pixels. One face serves each size in turn: glyph loads and
 * kerning first switch it through SetSize, so their results depend on that shared state and calls
 * must not overlap. Metrics and texture positions are remembered per code point and size, failures
 * included. Rendered glyphs go into a single texture, packed left to right on shelves that stack
 * upwards.
 */
#include "engine/ui/text/UIFont.h"

#include <algorithm>
#include <cstddef>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace Engine {

namespace {

// FreeType reports these distances in 64ths of a pixel, so 96 becomes 1.5.
float FromFixed(FT_Pos v) {
    return static_cast<float>(v) / 64.0f;
}

} // namespace

std::shared_ptr<UIFont> UIFont::For(Font& fontAsset) {
    // Keyed by address but holding only weak references, so the table keeps neither font nor asset
    // alive. Expired entries go before the lookup, or a new asset at a reused address could match
    // an old one.
    static std::map<const Font*, std::pair<std::weak_ptr<Font>, std::weak_ptr<UIFont>>> open;
    std::erase_if(open, [](const auto& e) { return e.second.first.expired() || e.second.second.expired(); });
    if (auto it = open.find(&fontAsset); it != open.end()) {
        return it->second.second.lock();
    }
    std::shared_ptr<UIFont> font(new UIFont());
    // FreeType reads a memory face from the caller's buffer without copying it, so the asset must
    // live as long as the face.
    font->asset = std::static_pointer_cast<Font>(fontAsset.shared_from_this());
    std::span<const std::uint8_t> bytes = fontAsset.Data();
    if (FT_Init_FreeType(&font->library) != 0 ||
        FT_New_Memory_Face(font->library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &font->face) !=
            0) {
        // With a null face the destructor skips FT_Done_Face. Nothing is recorded, so the next
        // call tries again.
        font->face = nullptr;
        return nullptr;
    }
    font->family = font->face->family_name != nullptr ? font->face->family_name : "";
    font->SetName(font->family);
    open[&fontAsset] = {font->asset, font};
    return font;
}

UIFont::~UIFont() {
    if (face != nullptr) {
        // The face goes before the library that owns it; the asset member, and so its bytes,
        // outlives both.
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

int UIFont::UnitsPerEm() const {
    return face->units_per_EM;
}

bool UIFont::SetSize(int pixelSize) const {
    return pixelSize > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) == 0;
}

UIFont::Glyph UIFont::GetGlyph(char32_t codePoint, int pixelSize) const {
    auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    Glyph g;
    // Index 0 means the font has no such glyph; the default Glyph, with present false, is then
    // cached too.
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index != 0 && SetSize(pixelSize) && FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        g = {FromFixed(slot->advance.x),
             FromFixed(slot->metrics.horiBearingX),
             FromFixed(slot->metrics.horiBearingY),
             FromFixed(slot->metrics.width),
             FromFixed(slot->metrics.height),
             true};
    }
    cache.emplace(key, g);
    return g;
}

float UIFont::Kerning(char32_t left, char32_t right, int pixelSize) const {
    if (!FT_HAS_KERNING(face) || !SetSize(pixelSize)) {
        return 0;
    }
    FT_Vector k{};
    // Unfitted kerning is scaled to the current size but not rounded to whole pixels, hence the
    // SetSize above.
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNFITTED,
                   &k);
    return FromFixed(k.x);
}

float UIFont::Ascender(int pixelSize) const {
    // Scales font units directly, without SetSize: 1600 units of a 2000-unit em at 20 pixels give
    // 16.
    return static_cast<float>(face->ascender) * static_cast<float>(pixelSize) /
           static_cast<float>(face->units_per_EM);
}

float UIFont::Descender(int pixelSize) const {
    return static_cast<float>(face->descender) * static_cast<float>(pixelSize) /
           static_cast<float>(face->units_per_EM);
}

float UIFont::LineHeight(int pixelSize) const {
    return static_cast<float>(face->height) * static_cast<float>(pixelSize) /
           static_cast<float>(face->units_per_EM);
}

std::array<float, 4> UIFont::GlyphUV(char32_t codePoint, int pixelSize) const {
    const auto key = std::make_pair(codePoint, pixelSize);
    if (auto it = placed.find(key); it != placed.end()) {
        return it->second;
    }
    std::array<float, 4> uv{};
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index != 0 && SetSize(pixelSize) &&
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        const int w = static_cast<int>(b.width), h = static_cast<int>(b.rows);
        const int side = texture->Width();
        // At side 1024, a 30-wide glyph with the pen at 1000 would need 1031, so a new shelf
        // starts above the tallest glyph of this one.
        if (packX + w + 1 > side) {
            packX = 1;
            packY += shelf + 1;
            shelf = 0;
        }
        if (w > 0 && h > 0 && w + 2 <= side && packY + h + 1 <= side && b.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // Bitmap rows run top to bottom, texture rows bottom to top.
            for (int y = 0; y < h; ++y) {
                const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
                for (int x = 0; x < w; ++x) {
                    texture->SetPixel(packX + x, packY + h - 1 - y, Color(1, 1, 1, row[x] / 255.0f));
                }
            }
            const auto s = static_cast<float>(side);
            uv = {packX / s, packY / s, (packX + w) / s, (packY + h) / s};
            // The one-texel gap keeps filtered sampling from picking up the neighbouring glyph.
            packX += w + 1;
            shelf = std::max(shelf, h);
        }
    }
    placed.emplace(key, uv);
    return uv;
}

void UIFont::RequestCharactersInTexture(std::string_view text, int size) {
    requested.emplace_back(text, size);
}

} // namespace Engine
