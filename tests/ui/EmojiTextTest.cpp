/*
 * Tests the rich text control in two layers. Scanner tests compare its tag and code search with
 * the same patterns run through std::regex, then try number limits, UTF-16 lengths and very long
 * texts. Fixture tests put text on a live component under a canvas and read back the rewritten
 * string, link ranges, emoji entries, vertices and clicks. Link boxes come from the mesh build, so
 * Build forces a canvas update after setting the text; tests of the rewriting alone call SetText
 * and skip it.
 */
#include "ui/EmojiText.h"

#include "engine/assets/Font.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "support/LogCapture.h"
#include "support/ServicesFixture.h"
#include "ui/EmojiTextScanner.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <regex>

using Quern::UI::EmojiText;
using Quern::UI::EmojiTextScanner;

namespace {

// Installed by fonts-dejavu-core.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One tag with its parts copied into strings, so a result stays valid after a temporary text is
// gone. The default comparison covers the offsets too.
struct Link {
    size_t begin, length;
    std::string kind, info, content;
    bool operator==(const Link&) const = default;
};

std::vector<Link> ScannedLinks(std::string_view text) {
    std::vector<Link> out;
    for (const auto& t : EmojiTextScanner::LinkTags(text)) {
        out.push_back({t.whole.begin, t.whole.length, std::string(t.kind.Of(text)),
                       std::string(t.info.Of(text)), std::string(t.content.Of(text))});
    }
    return out;
}

// The patterns as regular expressions, the dot written so that it matches newlines too.
std::vector<Link> RegexLinks(const std::string& text) {
    // Both repeats are lazy: after at least one character, info ends at the next '#' and content
    // at the next ']'. The kind may be empty or a lone '-', which the rewriting judges later.
    static const std::regex tag(R"(\[(-?\d*)#([\s\S]+?)#([\s\S]+?)\])");
    std::vector<Link> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        out.push_back(
            {static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)), m[1], m[2], m[3]});
    }
    return out;
}

std::vector<std::pair<size_t, size_t>> ScannedCodes(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> out;
    for (const auto& s : EmojiTextScanner::EmojiCodes(text)) {
        out.emplace_back(s.begin, s.length);
    }
    return out;
}

std::vector<std::pair<size_t, size_t>> RegexCodes(const std::string& text) {
    static const std::regex code(R"(\[[a-zA-Z0-9]+\])");
    std::vector<std::pair<size_t, size_t>> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it) {
        out.emplace_back(static_cast<size_t>(it->position(0)), static_cast<size_t>(it->length(0)));
    }
    return out;
}

class EmojiTextTest : public ServicesFixture {
protected:
    // A table with a CR LF line, an empty line, and a repeated code that ends the reading.
    void WriteMoreContent(const std::filesystem::path& source) override {
        // The reader must accept the CR LF, the empty line and the seventh column, then stop at
        // the second "[smile]". The valid row after it shows that nothing further is read.
        WriteText(source / EmojiText::SettingPath, "id\tcode\tname\tx\ty\tsize\r\n"
                                                   "1\t[smile]\tsmile\t0.25\t0.5\t0.125\r\n"
                                                   "\n"
                                                   "2\t[ok]\tok\t0\t0.25\t0.25\textra\n"
                                                   "3\t[smile]\tagain\t0\t0\t0.1\n"
                                                   "4\t[late]\tlate\t0\t0\t0.1\n");
    }

    void SetUp() override {
        ServicesFixture::SetUp();
        std::ifstream in(kFontFile, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        font = Engine::Font::Decode(bytes);
        ASSERT_NE(font, nullptr);
        Engine::GameObject& canvas = Engine::GameObject::Create("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& go = Engine::GameObject::Create("Chat");
        go.GetTransform().SetParent(&canvas.GetTransform(), false);
        Engine::RectTransform& rt = Engine::RectTransform::Of(go);
        rt.SetPivot({0, 1});
        rt.SetSizeDelta({1000, 200});
        text = &go.AddComponent<EmojiText>();
        text->SetFont(font.get());
        text->SetFontSize(20);
    }

    // Lays the text out again and returns the link boxes of its first link.
    std::vector<Engine::Rect> Build(std::string_view value) {
        text->SetText(value);
        Engine::Canvas::ForceUpdateCanvases();
        return text->Hrefs().empty() ? std::vector<Engine::Rect>{} : text->Hrefs()[0].boxes;
    }

    // Clicks at a point of the control's local space (an overlay canvas: local is screen minus the rect's
    // position).
    void Click(Engine::Vector2 local) {
        Engine::PointerEventData data;
        Engine::Vector3 origin = text->GetRectTransform().GetTransform().Position();
        data.position = {origin.x + local.x, origin.y + local.y};
        text->OnPointerClick(data);
    }

    // SetFont receives a bare pointer, so the fixture holds the font for as long as the component
    // may use it.
    std::shared_ptr<Engine::Font> font;
    EmojiText* text = nullptr;
};

} // namespace

TEST(EmojiTextScannerTest, MatchesThePatternsOnEveryShortText) {
    // The fixed seed gives the same texts on every run, so a failure repeats. Lengths run from 0
    // to 23, and the shortest possible tag, such as "[#x#1]", takes six characters.
    std::mt19937 rng(38);
    const std::string alphabet = "[]#-1a\nx";
    for (int n = 0; n < 20000; ++n) {
        std::string s(rng() % 24, ' ');
        for (char& c : s) {
            c = alphabet[rng() % alphabet.size()];
        }
        ASSERT_EQ(ScannedLinks(s), RegexLinks(s)) << s;
        ASSERT_EQ(ScannedCodes(s), RegexCodes(s)) << s;
    }
}

TEST(EmojiTextScannerTest, KindsAndUnits) {
    struct Case {
        std::string_view kind;
        bool ok;
        int value;
    };
    // The number must fit 32 bits: 2147483647 passes and 2147483648 fails instead of wrapping. An
    // empty kind counts as 0, but a lone "-" is refused.
    for (const Case& c :
         {Case{"", true, 0}, Case{"-1", true, -1}, Case{"-001", true, -1}, Case{"7", true, 7},
          Case{"-", false, 0}, Case{"2147483647", true, 2147483647}, Case{"-2147483648", true, INT32_MIN},
          Case{"2147483648", false, 0}, Case{"99999999999999999999999", false, 0}}) {
        int value = 0;
        EXPECT_EQ(EmojiTextScanner::ParseKind(c.kind, value), c.ok) << c.kind;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.kind;
        }
    }
    // Units are not bytes: ä takes two bytes and 中 three, yet each counts one, while the four-byte
    // character counts two as a surrogate pair. Stray bytes count one each, so damaged text still
    // gets a length.
    EXPECT_EQ(EmojiTextScanner::Utf16Length("ab"), 2u);
    EXPECT_EQ(EmojiTextScanner::Utf16Length("\xC3\xA4\xE4\xB8\xAD"), 2u); // ä 中
    EXPECT_EQ(EmojiTextScanner::Utf16Length("\xF0\x9F\x98\x80"), 2u);     // outside the basic plane
    EXPECT_EQ(EmojiTextScanner::Utf16Length("\xFF\xE4"), 2u);             // bytes that start nothing
}

TEST(EmojiTextScannerTest, AMegabyteOfHostileTextScansInOnePass) {
    const size_t mb = 1 << 20;
    auto repeat = [&](std::string_view piece) {
        std::string s;
        while (s.size() < mb) {
            s += piece;
        }
        return s;
    };
    // Without a closing bracket nothing can match. A scan that searched to the end again from each
    // opening would need quadratic time on these texts.
    EXPECT_TRUE(ScannedLinks(repeat("[")).empty());
    EXPECT_TRUE(ScannedLinks(repeat("[-1#")).empty());
    EXPECT_TRUE(ScannedLinks(repeat("[-1#a#")).empty());
    EXPECT_TRUE(ScannedLinks(repeat("[1111")).empty());
    EXPECT_TRUE(ScannedCodes(repeat("[abc")).empty());
    // One tag whose info and content run over the whole megabyte.
    std::string huge = "[-1#" + repeat("[#") + "#" + repeat("x[") + "]";
    auto links = ScannedLinks(huge);
    // Info needs one character and stops at the next '#', so it is just "[". Content takes all the
    // rest, further '#' and '[' included, up to the only ']' at the very end.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].begin, 0u);
    EXPECT_EQ(links[0].info, "[");
    EXPECT_EQ(links[0].length, huge.size());
    // 1048576 / 3 is 349525 with a remainder, so repeat adds one more piece: 349526 codes.
    EXPECT_EQ(ScannedCodes(repeat("[a]")).size(), mb / 3 + 1);
}

TEST_F(EmojiTextTest, TableReadsUntilItsFirstBadLine) {
    LogCapture log;
    // The index is static, so it is dropped once the log capture runs; the table is then read
    // again and its error lands in this log.
    EmojiText::ResetEmojiIndex();
    text->SetText("x");
    const auto& index = EmojiText::EmojiIndex();
    // Rows 1 and 2 remain. The repeated "[smile]" ends the reading without replacing the first
    // entry, whose x stays 0.25 and does not become 0.
    ASSERT_EQ(index.size(), 2u);
    EXPECT_FLOAT_EQ(index.at("[smile]").x, 0.25f);
    EXPECT_FLOAT_EQ(index.at("[smile]").y, 0.5f);
    EXPECT_FLOAT_EQ(index.at("[smile]").size, 0.125f);
    EXPECT_FLOAT_EQ(index.at("[ok]").size, 0.25f);
    EXPECT_FALSE(index.contains("[late]"));
    bool reported = false;
    for (const auto& e : log.Take()) {
        reported = reported || e.type == Engine::LogType::Error;
    }
    EXPECT_TRUE(reported);
}

TEST_F(EmojiTextTest, RewritesLinksAndEmojiCodes) {
    struct Case {
        std::string_view input;
        std::string_view output;
        std::vector<std::tuple<int, int, std::string, std::string>> links; // start, end, content, info
        std::vector<std::pair<int, int>> emoji;                            // index, len
    };
    // Link ranges count four vertices per output character: start is 4 times the first character's
    // index, end is 4 times the last one's plus 2. In "Go Shop now" the link covers characters 3
    // to 6, giving 12 and 26. An emoji is keyed by character index, and its code becomes equally
    // many '[' placeholders. 中 takes three bytes but moves what follows by one character.
    const Case cases[] = {
        {"Go [-1#shop#Shop] now", "Go Shop now", {{12, 26, "Shop", "shop"}}, {}},
        {"A [7#x#y] B", "A  B", {}, {}},
        {"A [#x#y] B", "A  B", {}, {}},  // an empty kind is 0
        {"A [-#x#y] B", "A  B", {}, {}}, // a kind that is no number is dropped as well
        {"[-1#a#b][-1#c#d]", "bd", {{0, 2, "b", "a"}, {4, 6, "d", "c"}}, {}},
        {"hi [ok] [nope]", "hi [[[[ [nope]", {}, {{3, 4}}},
        {"\xE4\xB8\xAD[smile][-1#i#go]", "\xE4\xB8\xAD[[[[[[[go", {{32, 38, "go", "i"}}, {{1, 7}}},
        {"[-1#i#[ok]] x", "[[[[ x", {{0, 10, "[ok", "i"}}, {{0, 4}}}, // the content ends at the first ']'
    };
    // Links are rewritten before codes are looked up, as the last row shows: its link leaves
    // "[ok", the leftover "]" completes "[ok]", and that becomes four placeholders. A code that is
    // not in the table, like "[nope]", stays as typed.
    for (const Case& c : cases) {
        text->SetText(c.input);
        EXPECT_EQ(text->OutputText(), c.output) << c.input;
        std::vector<std::tuple<int, int, std::string, std::string>> links;
        for (const auto& h : text->Hrefs()) {
            links.emplace_back(h.startIndex, h.endIndex, h.content, h.info);
        }
        EXPECT_EQ(links, c.links) << c.input;
        std::vector<std::pair<int, int>> emoji;
        for (const auto& [index, info] : text->Emojis()) {
            emoji.emplace_back(index, info.len);
        }
        EXPECT_EQ(emoji, c.emoji) << c.input;
    }
    // Without rich text, tags and codes stay as typed, and the lists filled by the last case must
    // be empty again.
    text->SetSupportRichText(false);
    text->SetText("Go [-1#shop#Shop] [ok]");
    EXPECT_EQ(text->OutputText(), "Go [-1#shop#Shop] [ok]");
    EXPECT_TRUE(text->Hrefs().empty());
    EXPECT_TRUE(text->Emojis().empty());
}

TEST_F(EmojiTextTest, EmojiIsOneSquarePictureAndLaterTextFollowsIt) {
    Build("a[smile]b");
    const auto& verts = text->Mesh().Vertices();
    // The seven placeholders collapse into one quad, so there are 3 quads and not 9.
    ASSERT_EQ(verts.size(), 3u * 4); // "a", the picture, "b"
    const Engine::UIVertex* picture = &verts[4];
    const float w = picture[1].position.x - picture[0].position.x;
    EXPECT_NEAR(picture[2].position.y - picture[1].position.y, w, 1e-3);
    EXPECT_NEAR(picture[0].position.x, verts[0].position.x + (verts[1].position.x - verts[0].position.x),
                1e-3);
    // The atlas cell, inset by half a texel of a 64-pixel picture.
    const float e = 0.125f / 64 * 0.5f;
    // In u the cell runs from 0.25 to 0.375 and e is 0.0009765625, so the corners sit near 0.25098
    // and 0.37402. The inset keeps bilinear filtering from mixing in a neighbouring cell.
    EXPECT_NEAR(picture[0].uv1.x, 0.25f + e, 1e-6);
    EXPECT_NEAR(picture[0].uv1.y, 0.5f + e, 1e-6);
    EXPECT_NEAR(picture[2].uv1.x, 0.375f - e, 1e-6);
    EXPECT_NEAR(picture[2].uv1.y, 0.625f - e, 1e-6);
    // "b" starts where the picture's right edge is, not seven placeholders later.
    EXPECT_NEAR(verts[8].position.x, picture[2].position.x, 1e-3);
}

TEST_F(EmojiTextTest, LinkAfterAnEmojiGetsItsOwnCharacters) {
    auto alone = Build("[-1#i#link]");
    ASSERT_EQ(alone.size(), 1u);
    auto after = Build("[ok][-1#i#link]");
    ASSERT_EQ(after.size(), 1u);
    // Behind the picture the link is moved, but it is as wide as on its own.
    EXPECT_NEAR(after[0].width, alone[0].width, 1e-3);
    const auto& verts = text->Mesh().Vertices();
    // In the output text the link starts after four placeholders, at vertex 16, but the picture is
    // a single quad, so in the mesh it starts at vertex 4. The range has to move back by 3 quads,
    // 12 vertices, before its box is measured.
    EXPECT_NEAR(after[0].x, verts[4].position.x, 1e-3); // the link's first character
}

TEST_F(EmojiTextTest, WrappedLinkHasTwoBoxesAndEitherClickReportsOnce) {
    text->GetRectTransform().SetSizeDelta({120, 200});
    auto boxes = Build("See [-1#item:7#the long sword] here");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_LT(boxes[1].y, boxes[0].y);
    std::vector<std::pair<std::string, std::string>> clicks;
    text->OnHrefClick.Add(
        [&](const std::string& content, const std::string& info) { clicks.emplace_back(content, info); });
    for (const Engine::Rect& box : boxes) {
        Click({box.x + 1, box.y + 1});
    }
    Click({boxes[0].x - 5, boxes[0].y + 1}); // beside the link
    const std::pair<std::string, std::string> expected{"the long sword", "item:7"};
    // Each half reports the whole content, not just the words on its own line, and the third click
    // adds nothing.
    EXPECT_EQ(clicks, (std::vector{expected, expected}));
}

TEST_F(EmojiTextTest, SameTextIsNotRewrittenAndEmptyTextClearsTheMesh) {
    Build("Go [-1#shop#Shop]");
    ASSERT_EQ(text->Hrefs().size(), 1u);
    ASSERT_EQ(text->Hrefs()[0].boxes.size(), 1u);
    // A rewrite would drop the links' boxes until the next mesh build.
    text->SetText("Go [-1#shop#Shop]");
    // No canvas update follows, so a box found here can only come from the first build.
    text->SetVerticesDirty();
    ASSERT_EQ(text->Hrefs().size(), 1u);
    EXPECT_EQ(text->Hrefs()[0].boxes.size(), 1u);
    EXPECT_TRUE(Build("").empty());
    EXPECT_EQ(text->Mesh().CurrentVertCount(), 0);
}
