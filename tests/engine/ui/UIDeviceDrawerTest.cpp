/*
 * Draws small UI scenes on the GPU and reads the screen back to check where images, text, masks
 * and a camera's texture end up. The fixture supplies a black screen and a canvas, and its helpers
 * add rectangles, images, a bordered sprite and a font; a test builds its scene from them, runs
 * one or two frames and samples pixels. Pixel coordinates start at the bottom left, and a child
 * rectangle is placed from the centre of its parent. On the 64 pixel screen a child of the canvas
 * with size s and offset a therefore spans 32 + a - s/2 to 32 + a + s/2. The last test compares
 * the whole screen with a stored image instead of single points.
 */
#include "engine/ui/canvas/UIDeviceDrawer.h"

#include "engine/assets/Font.h"
#include "engine/assets/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/canvas/RectMask2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/canvas/StencilMaterial.h"
#include "engine/ui/text/Text.h"
#include "engine/ui/widgets/Image.h"
#include "engine/ui/widgets/RawImage.h"
#include "support/GoldenImage.h"
#include "support/GpuFixture.h"

#include <fstream>
#include <iterator>

using namespace Engine;

namespace {

// Overlay UI on the 64 x 64 screen over a camera that clears it black and draws no scene.
class UIDeviceDrawerTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        // An empty culling mask leaves out every scene object, while the camera still clears the
        // screen.
        MakeCamera({0, 0, -10}).cullingMask = 0;
        canvas = &Rect("canvas", nullptr, {0, 0});
        canvas->GetGameObject().AddComponent<Canvas>();
    }
    static RectTransform& Rect(std::string_view name, RectTransform* parent, Vector2 size, Vector2 at = {}) {
        GameObject& go = GameObject::Create(name);
        if (parent != nullptr) {
            // The parent is set before the size and position, so that both are applied relative to
            // it. With a null parent the object stays a root, as the canvas does.
            go.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        RectTransform& rt = RectTransform::Of(go);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        return rt;
    }
    Image& MakeImage(std::string_view name, RectTransform& parent, Vector2 size, Color color,
                     Vector2 at = {}) {
        Image& image = Rect(name, &parent, size, at).GetGameObject().AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    // An 8 x 8 sprite: a 2-texel green border around a blue centre.
    Sprite* BorderedSprite() {
        // Texture and sprite are held by the fixture, because callers get a raw pointer that has
        // to stay valid while frames are drawn. A second call replaces both, which ends the use of
        // the first sprite unless something else owns it.
        spriteTexture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
        // Point filtering keeps green and blue from blending where they meet, so samples can
        // expect pure colours.
        spriteTexture->filterMode = FilterMode::Point;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // True for the columns and rows 0, 1, 6 and 7, which leaves a centre of 4 x 4
                // texels.
                const bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
                spriteTexture->SetPixel(x, y, border ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
            }
        }
        sprite = Sprite::Create(*spriteTexture, {0, 0, 8, 8}, {0.5f, 0.5f});
        // Matches the 2 green texels on each side, so slicing cuts exactly where the colour
        // changes.
        sprite->border = {2, 2, 2, 2};
        sprite->pixelsPerUnit = 100;
        return sprite.get();
    }
    // The system's sans-serif font, or null.
    Font* DejaVu() {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // The fixture owns the decoded font for the same reason as the sprite.
        font = Font::Decode(bytes);
        return font.get();
    }

    RectTransform* canvas = nullptr;
    std::shared_ptr<Texture2D> spriteTexture;
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Font> font;
};

TEST_F(UIDeviceDrawerTest, SimpleImageFillsItsRectangle) {
    // 20 x 20 pixels around the centre, shifted 10 right: x 32..52, y 22..42.
    MakeImage("image", *canvas, {20, 20}, {1, 0, 0, 1}, {10, 0});
    Frames(1);
    // The samples lie a pixel or two to either side of the edges, so they pin down the position
    // without resting on how an edge pixel is rounded.
    ExpectColor(ScreenAt(33, 23), {255, 0, 0, 255}, "inside, near the bottom-left corner");
    ExpectColor(ScreenAt(50, 40), {255, 0, 0, 255}, "inside, near the top-right corner");
    ExpectColor(ScreenAt(30, 32), {0, 0, 0, 255}, "left of it");
    ExpectColor(ScreenAt(42, 44), {0, 0, 0, 255}, "above it");
}

TEST_F(UIDeviceDrawerTest, SlicedImageKeepsItsBorderAndStretchesItsCentre) {
    Image& image = MakeImage("sliced", *canvas, {40, 40}, Color::White());
    image.SetSprite(BorderedSprite());
    image.SetType(Image::Type::Sliced);
    Frames(1);
    // The rectangle spans 12..52; the border stays 2 pixels wide.
    ExpectColor(ScreenAt(12, 32), {0, 255, 0, 255}, "left border");
    ExpectColor(ScreenAt(51, 32), {0, 255, 0, 255}, "right border");
    ExpectColor(ScreenAt(32, 13), {0, 255, 0, 255}, "bottom border");
    // If the border were stretched like the centre, it would be 2 × 40 / 8 = 10 pixels wide and
    // this point would still be green.
    ExpectColor(ScreenAt(15, 32), {0, 0, 255, 255}, "stretched centre near the left");
    ExpectColor(ScreenAt(32, 32), {0, 0, 255, 255}, "stretched centre");
}

TEST_F(UIDeviceDrawerTest, TextDrawsItsGlyphsInsideItsRectangle) {
    Font* font = DejaVu();
    ASSERT_NE(font, nullptr);
    Text& text = Rect("label", canvas, {48, 24}).GetGameObject().AddComponent<Text>();
    text.SetFont(font);
    text.SetFontSize(20);
    text.SetColor(Color::White());
    text.SetText("HH");
    Frames(1);
    int lit = 0, outside = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // White text on black makes one channel enough. Above 128 counts pixels at least about
            // half covered and skips the faint edges of the glyphs.
            if (ScreenAt(x, y)[0] > 128) {
                // The 48 x 24 label in the middle of the screen: x 32 ± 24 and y 32 ± 12.
                const bool inside = x >= 8 && x < 56 && y >= 20 && y < 44;
                (inside ? lit : outside) += 1;
            }
        }
    }
    // Two capital H of a 20-pixel font: well over a hundred lit pixels, all within the rectangle.
    EXPECT_GT(lit, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(UIDeviceDrawerTest, StencilMaskAndRectMaskClipTheirChild) {
    struct Case {
        const char* name;
        bool stencil;
    };
    for (const Case c : {Case{"stencil mask", true}, Case{"rectangle mask", false}}) {
        Image& parent = MakeImage(std::string(c.name) + " parent", *canvas, {20, 20}, {0, 0, 1, 1});
        if (c.stencil) {
            // The parent's shape still goes into the stencil, but its blue must not show up in the
            // picture.
            parent.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
        } else {
            parent.GetGameObject().AddComponent<RectMask2D>();
            // The rectangle mask clips to the parent's rectangle whatever its image looks like, so
            // the image can be made fully transparent.
            parent.SetColor({0, 0, 0, 0});
        }
        // The child spans 2..62 and would cover all the points sampled below, so black at the last
        // two can only come from the 22..42 mask.
        MakeImage("child", parent.GetRectTransform(), {60, 60}, {0, 1, 0, 1});
        Frames(2);
        ExpectColor(ScreenAt(32, 32), {0, 255, 0, 255}, std::string(c.name) + ": child inside the mask");
        ExpectColor(ScreenAt(23, 23), {0, 255, 0, 255}, std::string(c.name) + ": child at the mask's corner");
        ExpectColor(ScreenAt(20, 32), {0, 0, 0, 255}, std::string(c.name) + ": child clipped left");
        ExpectColor(ScreenAt(32, 50), {0, 0, 0, 255}, std::string(c.name) + ": child clipped above");
        // Removes the parent and its child before the next case is built at the same place.
        // Otherwise leftovers of the first mask could colour the samples of the second.
        Object::DestroyImmediate(&parent.GetGameObject());
    }
}

// After a mask's children its stencil is given back, so a later sibling mask clips its own children only,
// and later siblings inside the outer mask are clipped by it alone.
TEST_F(UIDeviceDrawerTest, NestedMaskGivesTheStencilBackAfterItsChildren) {
    Image& outer = MakeImage("outer", *canvas, {40, 40}, Color::White()); // x and y 12..52
    outer.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    // Adds a mask shifted by x inside the outer one. Its child is shifted back by -x, so both
    // children cover the same 2..62 area and only their own masks keep them apart.
    auto inner = [&](std::string_view name, float x, Color color) {
        Image& mask = MakeImage(name, outer.GetRectTransform(), {20, 40}, Color::White(), {x, 0});
        mask.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
        MakeImage(std::string(name) + " child", mask.GetRectTransform(), {60, 60}, color, {-x, 0});
    };
    inner("left", -10, {1, 0, 0, 1});                                              // x 12..32
    inner("right", 10, {0, 1, 0, 1});                                              // x 32..52
    // Added after both inner masks, so it is drawn with whatever stencil state they leave behind.
    MakeImage("strip", outer.GetRectTransform(), {60, 4}, {0, 0, 1, 1}, {0, -18}); // y 12..16
    Frames(2);
    ExpectColor(ScreenAt(20, 32), {255, 0, 0, 255}, "left child inside the left mask");
    // The red child reaches this point as well, so green shows that the left mask holds it back.
    ExpectColor(ScreenAt(44, 32), {0, 255, 0, 255}, "right child inside the right mask only");
    ExpectColor(ScreenAt(8, 32), {0, 0, 0, 255}, "outside the outer mask");
    ExpectColor(ScreenAt(32, 56), {0, 0, 0, 255}, "above the outer mask");
    // If an inner mask kept its stencil values, the strip would be missing over that mask's area.
    ExpectColor(ScreenAt(20, 14), {0, 0, 255, 255}, "strip over the left mask's area");
    ExpectColor(ScreenAt(44, 14), {0, 0, 255, 255}, "strip over the right mask's area");
    ExpectColor(ScreenAt(6, 14), {0, 0, 0, 255}, "strip clipped by the outer mask");
}

TEST_F(UIDeviceDrawerTest, PreviewCameraTargetShownByRawImage) {
    auto cube = Cube(2);
    auto material = Unlit({1, 1, 0, 1});
    // The model stands 100 units to the side and the screen camera draws no scene objects, so
    // yellow can reach the screen only through the preview texture.
    MeshRenderer& r = Place("model", cube, material, {100, 0, 0});
    r.localBounds = cube->bounds;
    auto preview = std::make_shared<RenderTexture>(32, 32, 24);
    Camera& cam = MakeCamera({100, 0, -4}, {0, 0, 1, 1});
    cam.targetTexture = preview.get();
    // A lower depth renders earlier. Just one frame runs, so the texture must be filled before the
    // overlay samples it.
    cam.depth = -1;
    // Covers the whole screen, so the 32 x 32 texture is shown at twice its size and its corner
    // lies at the corner of the screen.
    RawImage& raw = Rect("preview", canvas, {64, 64}).GetGameObject().AddComponent<RawImage>();
    raw.SetTexture(preview.get());
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {255, 255, 0, 255}, "the model in the middle of the preview");
    ExpectColor(ScreenAt(2, 2), {0, 0, 255, 255}, "the preview camera's background");
}

// A sliced panel, a line of text on it, and a stencil mask clipping a larger child.
TEST_F(UIDeviceDrawerTest, GoldenSlicedImageTextAndMask) {
    // Spans x 4..60 and y 32..60, the upper part of the screen.
    Image& panel = MakeImage("panel", *canvas, {56, 28}, Color::White(), {0, 14});
    panel.SetSprite(BorderedSprite());
    panel.SetType(Image::Type::Sliced);
    Font* font = DejaVu();
    ASSERT_NE(font, nullptr);
    Text& text = Rect("label", &panel.GetRectTransform(), {48, 20}).GetGameObject().AddComponent<Text>();
    text.SetFont(font);
    text.SetFontSize(14);
    text.SetColor({1, 1, 0, 1});
    text.SetText("Hi 42");
    // Spans x 8..32 and y 4..24, just below the panel.
    Image& mask = MakeImage("mask", *canvas, {24, 20}, Color::White(), {-12, -18});
    mask.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    // Spans x 8..48 and y 2..42 before clipping. Without the mask it would run up over the panel,
    // so a clipping error is plain to see in the picture.
    MakeImage("masked", mask.GetRectTransform(), {40, 40}, {1, 0, 1, 1}, {8, 8});
    Frames(2);
    EXPECT_TRUE(GoldenImage::ScreenMatches("engine/ui/fixtures/golden/sliced-text-mask.png", {4, 8}));
}

} // namespace
