#pragma once

#include "engine/assets/Font.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Object.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace Engine {

// The face of a font asset opened with FreeType, giving the glyph metrics text layout uses, in pixels at a
// size. One per font asset, shared by every text using it.
class UIFont final : public Object {
public:
    struct Glyph {
        float advance = 0;
        float bearingX = 0; // from the pen to the glyph's left edge
        float bearingY = 0; // from the baseline up to the glyph's top
        float width = 0;
        float height = 0;
        bool present = false;
    };

    // The face of the asset, opened on first use; null when FreeType cannot open it.
    static std::shared_ptr<UIFont> For(Font& asset);
    ~UIFont() override;
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const std::string& FamilyName() const { return family; }
    int UnitsPerEm() const;
    // Hinting off, so metrics scale linearly with the size.
    Glyph GetGlyph(char32_t codePoint, int pixelSize) const;
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    float Ascender(int pixelSize) const;
    float Descender(int pixelSize) const;
    float LineHeight(int pixelSize) const;

    // The texture glyphs are drawn from; records what was asked to be in it.
    Texture2D& Texture() const { return *texture; }
    // Where the glyph's coverage lies in the texture (u min, v min, u max, v max), rendered into it on
    // first use; all zero for a glyph without pixels or when the texture is full.
    std::array<float, 4> GlyphUV(char32_t codePoint, int pixelSize) const;
    void RequestCharactersInTexture(std::string_view text, int size);
    const std::vector<std::pair<std::string, int>>& RequestedCharacters() const { return requested; }

private:
    UIFont() = default;
    bool SetSize(int pixelSize) const;

    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    std::shared_ptr<Font> asset; // the face reads the asset's bytes
    std::string family;
    std::shared_ptr<Texture2D> texture =
        std::make_shared<Texture2D>(1024, 1024, TextureFormat::Alpha8, false);
    // Shelf packing of rendered glyphs: the pen, the current shelf's bottom and height.
    mutable int packX = 1, packY = 1, shelf = 0;
    mutable std::map<std::pair<char32_t, int>, std::array<float, 4>> placed;
    std::vector<std::pair<std::string, int>> requested;
    mutable std::map<std::pair<char32_t, int>, Glyph> cache;
};

} // namespace Engine
