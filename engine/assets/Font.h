#pragma once

#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A font as an asset: its file's metrics as FreeType reads them (TTF, OTF).
class Font final : public Asset {
public:
    std::string_view TypeName() const override { return "Font"; }

    // Null when the bytes are not a readable font.
    static std::shared_ptr<Font> Decode(std::span<const std::uint8_t> file);

    const std::string& FamilyName() const { return familyName; }
    const std::string& StyleName() const { return styleName; }
    int UnitsPerEm() const { return unitsPerEm; }
    int Ascender() const { return ascender; }
    int Descender() const { return descender; }
    int LineHeight() const { return lineHeight; }
    int GlyphCount() const { return glyphCount; }
    // The font file itself, for text layout.
    std::span<const std::uint8_t> Data() const { return data; }

private:
    std::string familyName;
    std::string styleName;
    int unitsPerEm = 0;
    int ascender = 0;
    int descender = 0;
    int lineHeight = 0;
    int glyphCount = 0;
    std::vector<std::uint8_t> data;
};

} // namespace Engine
