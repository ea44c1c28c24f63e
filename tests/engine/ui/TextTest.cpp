/*
 * Compares the engine's text metrics with figures taken from the same font file by a separate
 * route. DesignFigures reads the file with FreeType in unscaled font units and converts them to
 * pixels itself, while the fixture decodes the file through the engine and puts a label on a
 * canvas. The tests then set strings on the label and check widths, line breaks, cursor positions
 * and mesh size against those figures. Where several glyphs are summed, the tolerance grows with
 * their number, because each may add its own rounding.
 */
#include "engine/ui/text/Text.h"

#include "engine/assets/Font.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/text/UIFont.h"
#include "support/UIFixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// Installed by fonts-dejavu-core.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 32;

// The font's own design figures, read with FreeType unscaled and scaled here by hand.
class DesignFigures {
public:
    DesignFigures() {
        FT_Init_FreeType(&lib);
        FT_New_Face(lib, kFontFile, 0, &face);
    }
    // The face goes first: closing the library also destroys the faces still open in it, and the
    // handle would then dangle.
    ~DesignFigures() {
        FT_Done_Face(face);
        FT_Done_FreeType(lib);
    }
    // Pixels per font unit. A face with 2048 units to the em gives 32 / 2048 = 1/64.
    float Scale() const { return static_cast<float>(kSize) / static_cast<float>(face->units_per_EM); }
    float Advance(char32_t c) const {
        // Loading without scaling leaves the advance in font units. The glyph slot is reused by
        // the next load, so the value is read right away.
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE);
        return static_cast<float>(face->glyph->advance.x) * Scale();
    }
    float Kerning(char32_t a, char32_t b) const {
        // Starts at zero, so a pair without kerning adds nothing.
        FT_Vector k{};
        FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b), FT_KERNING_UNSCALED, &k);
        return static_cast<float>(k.x) * Scale();
    }
    float Width(std::u32string_view s) const {
        float w = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Kerning belongs to a pair, so the last character has none: n characters add n
            // advances and n - 1 kernings, and an empty string is 0 wide.
            w += Advance(s[i]) + (i + 1 < s.size() ? Kerning(s[i], s[i + 1]) : 0);
        }
        return w;
    }
    float LineHeight() const { return static_cast<float>(face->height) * Scale(); }

private:
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

class TextTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        std::ifstream in(kFontFile, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        asset = Font::Decode(bytes);
        // A fatal failure here ends the setup and keeps the test body from running with a null
        // font.
        ASSERT_NE(asset, nullptr);
        RectTransform& canvas = MakeRect("canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        RectTransform& rt = MakeRect("label", &canvas);
        text = &rt.GetGameObject().AddComponent<Text>();
        text->SetFont(asset.get());
        text->SetFontSize(kSize);
        font = text->Face();
        ASSERT_NE(font, nullptr);
    }
    // The texts are handed a raw pointer, so this member keeps the font alive for the length of
    // the test.
    std::shared_ptr<Font> asset;
    UIFont* font = nullptr;
    Text* text = nullptr;
    DesignFigures design;
};

constexpr float kTolerance = 1.0f / 32; // FreeType keeps scaled metrics in 1/64 px

} // namespace

TEST_F(TextTest, GlyphMetricsMatchTheFontsDesign) {
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    for (char32_t c : std::u32string_view(U"HeloW.gÄ")) {
        EXPECT_NEAR(font->GetGlyph(c, kSize).advance, design.Advance(c), kTolerance) << static_cast<int>(c);
    }
    EXPECT_NEAR(font->LineHeight(kSize), design.LineHeight(), kTolerance);
    EXPECT_FALSE(font->GetGlyph(U'\u4E2D', kSize).present); // no CJK in this face
    // Texts on the same font share its face.
    RectTransform& other = MakeRect("other");
    auto& second = other.GetGameObject().AddComponent<Text>();
    second.SetFont(asset.get());
    // The same pointer, not just an equal face, so both texts also draw from one glyph texture.
    EXPECT_EQ(second.Face(), font);
    EXPECT_EQ(&second.MainTexture(), &font->Texture());
}

TEST_F(TextTest, PreferredSizesAndCharacterPositions) {
    text->SetText("Hello World");
    EXPECT_NEAR(text->PreferredWidth(), design.Width(U"Hello World"), kTolerance * 11);

    RectTransform& rt = text->GetRectTransform();
    // The pivot at the top left makes cursor positions count from that corner: x to the right from
    // 0, y downwards as negative values.
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({design.Width(U"Hello World") - 1, 500}); // one pixel short: "World" wraps
    EXPECT_NEAR(text->PreferredHeight(), 2 * design.LineHeight(), kTolerance * 2);

    Canvas::ForceUpdateCanvases();
    const TextGenerator& gen = text->CachedTextGenerator();
    ASSERT_EQ(gen.Lines().size(), 2u);
    // The space at index 5 stays with the first line, so the second starts at the W.
    EXPECT_EQ(gen.Lines()[1].startCharIdx, 6);
    const auto& chars = gen.Characters();
    ASSERT_EQ(chars.size(), 11u);
    // The cursor before the "o" includes the kerning of the pair it forms with the "l" in front of
    // it.
    EXPECT_NEAR(chars[4].cursorPos.x, design.Width(U"Hell") + design.Kerning(U'l', U'o'), kTolerance * 5);
    EXPECT_NEAR(chars[6].cursorPos.x, 0, 1e-4);
    EXPECT_NEAR(chars[6].cursorPos.y, -design.LineHeight(), kTolerance);
    // Eleven characters less the space make ten quads of four vertices.
    EXPECT_EQ(text->Mesh().CurrentVertCount(), 4 * 10); // the space draws nothing

    // Centred: each line sits in the middle of the rectangle.
    text->SetAlignment(TextAnchor::UpperCenter);
    Canvas::ForceUpdateCanvases();
    float width = rt.GetRect().width;
    EXPECT_NEAR(gen.Characters()[6].cursorPos.x, (width - design.Width(U"World")) / 2, kTolerance * 5);
}

TEST_F(TextTest, RichTextTagsTakeNoSpace) {
    text->SetText("<b>Hi</b> <color=#ff0000>there</color>");
    float rich = text->PreferredWidth();
    EXPECT_NEAR(rich, design.Width(U"Hi there"), kTolerance * 8);
    text->SetSupportRichText(false);
    // With rich text off the tags are ordinary characters and widen the line.
    EXPECT_GT(text->PreferredWidth(), rich + 100);
    // Known tags vanish, but a tag that is not recognised stays as text.
    EXPECT_EQ(TextGenerator::VisibleText("a<size=3>b</size><x>", true), U"ab<x>");

    // The trailing line break opens a third, empty line, which counts towards the height.
    text->SetText("a\nb\n");
    text->SetSupportRichText(true);
    EXPECT_NEAR(text->PreferredHeight(), 3 * design.LineHeight(), kTolerance * 3);
    font->RequestCharactersInTexture("abc", 20);
    EXPECT_EQ(font->RequestedCharacters().back(), (std::pair<std::string, int>{"abc", 20}));
}
