#pragma once

#include "engine/ui/canvas/UIVertex.h"
#include "engine/ui/text/TextGenerationSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Lays text out with a font's real glyph metrics: lines broken at newlines and, when wrapping, between
// words; each line aligned in the rectangle. Positions are in the rectangle's space, the pivot at the origin.
class TextGenerator {
public:
    struct CharInfo {
        Vector2 cursorPos;   // the pen at the character's left, on the top of its line
        float charWidth = 0; // advance
    };
    struct LineInfo {
        int startCharIdx = 0;
        float height = 0;
        float topY = 0;
    };

    // False when there is no font.
    bool Populate(std::string_view text, const TextGenerationSettings& settings);
    const std::vector<CharInfo>& Characters() const { return characters; }
    const std::vector<LineInfo>& Lines() const { return lines; }
    // Four per drawn glyph: bottom-left, top-left, top-right, bottom-right.
    const std::vector<UIVertex>& Verts() const { return verts; }
    int CharacterCountVisible() const { return static_cast<int>(verts.size() / 4); }

    // Width of the longest line without wrapping, and height of all lines wrapped to the extents.
    float GetPreferredWidth(std::string_view text, TextGenerationSettings settings);
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
    // The text with rich-text tags taken out.
    static std::u32string VisibleText(std::string_view text, bool richText);

private:
    std::vector<CharInfo> characters;
    std::vector<LineInfo> lines;
    std::vector<UIVertex> verts;
    float maxLineWidth = 0;
};

} // namespace Engine
