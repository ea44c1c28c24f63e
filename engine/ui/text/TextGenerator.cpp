/*
 * Turns UTF-8 text into positioned glyph quads. Populate decodes the text, strips tags, breaks it
 * into lines, then aligns the lines in the rectangle and emits four vertices per drawn glyph. The
 * two measuring methods run the same pass, so they replace the characters, lines and vertices of
 * the previous run.
 */
#include "engine/ui/text/TextGenerator.h"

#include "engine/ui/text/UIFont.h"

#include <algorithm>
#include <array>

namespace Engine {

namespace {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes, or -1 when it cannot start a
        // sequence. Such a byte, or a sequence cut off by the end of the text, becomes U+FFFD and
        // decoding resumes one byte later.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving 3;
        // adding the six bits 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Length of a rich-text tag at the start of `s`, or 0.
size_t TagLength(std::u32string_view s) {
    static constexpr std::array<std::u32string_view, 6> names{U"b",    U"i",        U"color",
                                                              U"size", U"material", U"quad"};
    if (s.empty() || s[0] != U'<') {
        return 0;
    }
    size_t end = s.find(U'>');
    if (end == std::u32string_view::npos) {
        return 0;
    }
    std::u32string_view body = s.substr(1, end - 1);
    if (!body.empty() && body[0] == U'/') {
        body.remove_prefix(1);
    }
    // Drops the attribute: "<color=red>" is reduced to "color" and yields 11, its full length.
    // Unknown names yield 0, so "<foo>" stays visible as text.
    body = body.substr(0, body.find(U'='));
    return std::ranges::find(names, body) != names.end() ? end + 1 : 0;
}

struct Word {
    size_t begin, end; // in the visible text, spaces after the word included
};

} // namespace

std::u32string TextGenerator::VisibleText(std::string_view text, bool richText) {
    std::u32string all = DecodeUtf8(text);
    if (!richText) {
        return all;
    }
    std::u32string out;
    for (size_t i = 0; i < all.size();) {
        if (size_t n = TagLength(std::u32string_view(all).substr(i))) {
            i += n;
        } else {
            out.push_back(all[i++]);
        }
    }
    return out;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& s) {
    // Cleared before the font check, so a failed run leaves empty results and not stale ones.
    characters.clear();
    lines.clear();
    verts.clear();
    maxLineWidth = 0;
    if (s.font == nullptr) {
        return false;
    }
    const UIFont& font = *s.font;
    // Glyphs are measured at the scaled pixel size and multiplied by unit to return to rectangle
    // units. With fontSize 14 and scaleFactor 1.5, metrics are taken at 21 and divided by 1.5.
    int size = std::max(1, static_cast<int>(static_cast<float>(s.fontSize) * s.scaleFactor));
    float unit = 1 / s.scaleFactor;
    std::u32string visible = VisibleText(text, s.richText);
    auto advance = [&](size_t i) {
        float a = font.GetGlyph(visible[i], size).advance;
        if (i + 1 < visible.size()) {
            a += font.Kerning(visible[i], visible[i + 1], size);
        }
        return a * unit;
    };
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.generationExtents.x > 0;

    // Pen positions along each line; line breaks where a newline is or where the next word would not fit.
    std::vector<float> penX(visible.size(), 0);
    std::vector<int> lineOf(visible.size(), 0);
    std::vector<float> lineWidths{0};
    float x = 0;
    // Starts with one entry, so empty text still has one line and one line's height. It must grow
    // in step with lineWidths, as both are indexed by line.
    std::vector<int> lineStarts{0};
    for (size_t i = 0; i < visible.size();) {
        if (visible[i] == U'\n') {
            penX[i] = x;
            lineOf[i] = static_cast<int>(lineStarts.size()) - 1;
            // The newline belongs to the line it ends. After a final newline the new line is empty
            // and its start index equals the character count, one past the last valid index.
            lineStarts.push_back(static_cast<int>(i) + 1);
            lineWidths.push_back(0);
            x = 0;
            ++i;
            continue;
        }
        size_t end = i;
        float wordWidth = 0, inkWidth = 0;
        while (end < visible.size() && visible[end] != U' ' && visible[end] != U'\n') {
            wordWidth += advance(end++);
        }
        // Trailing spaces count towards the pen position but not towards the fit. In a width of
        // 100 with the pen at 60, a word of 38 plus a space of 5 stays, leaving the pen at 103.
        inkWidth = wordWidth;
        while (end < visible.size() && visible[end] == U' ') {
            wordWidth += advance(end++);
        }
        // A word wider than the rectangle is not split; the x > 0 test keeps it on the line it
        // starts instead of adding an empty line before it.
        if (wrap && x > 0 && x + inkWidth > s.generationExtents.x) {
            lineStarts.push_back(static_cast<int>(i));
            lineWidths.push_back(0);
            x = 0;
        }
        for (size_t k = i; k < end; ++k) {
            penX[k] = x;
            lineOf[k] = static_cast<int>(lineStarts.size()) - 1;
            x += advance(k);
            // Spaces at the end of a line are left out of its width, so they do not shift centred
            // or right-aligned text.
            if (visible[k] != U' ') {
                lineWidths.back() = x;
            }
        }
        i = end;
    }

    float lineHeight = font.LineHeight(size) * unit * s.lineSpacing;
    float ascent = font.Ascender(size) * unit;
    // Relies on TextAnchor running row by row in threes. MiddleRight is 5: 5 % 3 = 2 gives alignX
    // 1, and 5 / 3 = 1 gives alignY 0.5.
    int anchor = static_cast<int>(s.textAnchor);
    float alignX = static_cast<float>(anchor % 3) / 2;
    float alignY = static_cast<float>(anchor / 3) / 2;
    Vector2 ext = s.generationExtents;
    float left = -s.pivot.x * ext.x;
    float top = (1 - s.pivot.y) * ext.y;
    float total = lineHeight * static_cast<float>(lineStarts.size());
    // Y grows upwards. With height 100, a centred pivot and 40 units of lines, top is 50 and
    // middle alignment starts at 50 - 60 * 0.5 = 20.
    float firstTop = top - (ext.y - total) * alignY;
    for (size_t l = 0; l < lineStarts.size(); ++l) {
        float topY = firstTop - lineHeight * static_cast<float>(l);
        lines.push_back({lineStarts[l], lineHeight, topY});
        maxLineWidth = std::max(maxLineWidth, lineWidths[l]);
    }
    for (size_t i = 0; i < visible.size(); ++i) {
        const LineInfo& line = lines[static_cast<size_t>(lineOf[i])];
        float offsetX = left + (ext.x - lineWidths[static_cast<size_t>(lineOf[i])]) * alignX;
        Vector2 pen{offsetX + penX[i], line.topY};
        // Added for every visible character, before any skipping, so indices match
        // LineInfo::startCharIdx even where no quad is drawn.
        characters.push_back({pen, visible[i] == U'\n' ? 0 : advance(i)});
        // A line reaching more than 0.01 below the rectangle loses its quads as a whole; the
        // margin absorbs rounding. Its entry in lines remains, so measured height still counts it.
        bool truncated = s.verticalOverflow == VerticalWrapMode::Truncate &&
                         line.topY - lineHeight < top - ext.y - 0.01f && ext.y > 0;
        UIFont::Glyph g = font.GetGlyph(visible[i], size);
        if (visible[i] == U' ' || visible[i] == U'\n' || !g.present || g.width <= 0 || truncated) {
            continue;
        }
        float baseline = line.topY - ascent;
        // Bearings run from the pen and the baseline to the glyph's left and top edges, so the
        // bottom edge follows by subtracting the height.
        float x0 = pen.x + g.bearingX * unit, y1 = baseline + g.bearingY * unit;
        float x1 = x0 + g.width * unit, y0 = y1 - g.height * unit;
        const std::array<float, 4> uv = font.GlyphUV(visible[i], size);
        verts.push_back({Vector2{x0, y0}.ToVector3(), s.color, {uv[0], uv[1]}, {}});
        verts.push_back({Vector2{x0, y1}.ToVector3(), s.color, {uv[0], uv[3]}, {}});
        verts.push_back({Vector2{x1, y1}.ToVector3(), s.color, {uv[2], uv[3]}, {}});
        verts.push_back({Vector2{x1, y0}.ToVector3(), s.color, {uv[2], uv[1]}, {}});
    }
    return true;
}

// Takes the settings by value because it overrides wrapping and extents for this run. Without a
// font the result is 0.
float TextGenerator::GetPreferredWidth(std::string_view text, TextGenerationSettings settings) {
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.generationExtents = {};
    Populate(text, settings);
    return maxLineWidth;
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    Populate(text, settings);
    float total = 0;
    for (const LineInfo& l : lines) {
        total += l.height;
    }
    return total;
}

} // namespace Engine
