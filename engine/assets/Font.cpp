/*
 * Opens the font bytes with FreeType just long enough to copy names and metrics into a Font, which
 * keeps its own copy of the file.
 */
#include "engine/assets/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Engine {

std::shared_ptr<Font> Font::Decode(std::span<const std::uint8_t> file) {
    FT_Library library = nullptr;
    if (file.empty() || FT_Init_FreeType(&library) != 0) {
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // FT_New_Memory_Face does not copy its buffer, so the bytes go into the font first and stay
    // put until FT_Done_Face.
    font->data.assign(file.begin(), file.end());
    FT_Face face = nullptr;
    const bool ok = FT_New_Memory_Face(library, font->data.data(), static_cast<FT_Long>(font->data.size()), 0,
                                       &face) == 0;
    if (ok) {
        font->familyName = face->family_name != nullptr ? face->family_name : "";
        font->styleName = face->style_name != nullptr ? face->style_name : "";
        font->unitsPerEm = face->units_per_EM;
        font->ascender = face->ascender;
        font->descender = face->descender;
        font->lineHeight = face->height;
        font->glyphCount = static_cast<int>(face->num_glyphs);
        FT_Done_Face(face);
    }
    // Released on success and failure alike, and after the face, which belongs to the library.
    FT_Done_FreeType(library);
    return ok ? font : nullptr;
}

} // namespace Engine
