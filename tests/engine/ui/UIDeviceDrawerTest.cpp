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
        MakeCamera({0, 0, -10}).cullingMask = 0;
        canvas = &Rect("canvas", nullptr, {0, 0});
        canvas->GetGameObject().AddComponent<Canvas>();
    }
    static RectTransform& Rect(std::string_view name, RectTransform* parent, Vector2 size, Vector2 at = {}) {
        GameObject& go = GameObject::Create(name);
        if (parent != nullptr) {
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
    RectTransform* canvas = nullptr;
};

TEST_F(UIDeviceDrawerTest, SimpleImageFillsItsRectangle) {
    // 20 x 20 pixels around the centre, shifted 10 right: x 32..52, y 22..42.
    MakeImage("image", *canvas, {20, 20}, {1, 0, 0, 1}, {10, 0});
    Frames(1);
    ExpectColor(ScreenAt(33, 23), {255, 0, 0, 255}, "inside, near the bottom-left corner");
    ExpectColor(ScreenAt(50, 40), {255, 0, 0, 255}, "inside, near the top-right corner");
    ExpectColor(ScreenAt(30, 32), {0, 0, 0, 255}, "left of it");
    ExpectColor(ScreenAt(42, 44), {0, 0, 0, 255}, "above it");
}

TEST_F(UIDeviceDrawerTest, SlicedImageKeepsItsBorderAndStretchesItsCentre) {
    // An 8 x 8 sprite: a 2-texel green border around a blue centre.
    auto owned = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false);
    Texture2D& texture = *owned;
    texture.filterMode = FilterMode::Point;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
            texture.SetPixel(x, y, border ? Color(0, 1, 0, 1) : Color(0, 0, 1, 1));
        }
    }
    auto sprite = Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f});
    sprite->border = {2, 2, 2, 2};
    sprite->pixelsPerUnit = 100;
    Image& image = MakeImage("sliced", *canvas, {40, 40}, Color::White());
    image.SetSprite(sprite.get());
    image.SetType(Image::Type::Sliced);
    Frames(1);
    // The rectangle spans 12..52; the border stays 2 pixels wide.
    ExpectColor(ScreenAt(12, 32), {0, 255, 0, 255}, "left border");
    ExpectColor(ScreenAt(51, 32), {0, 255, 0, 255}, "right border");
    ExpectColor(ScreenAt(32, 13), {0, 255, 0, 255}, "bottom border");
    ExpectColor(ScreenAt(15, 32), {0, 0, 255, 255}, "stretched centre near the left");
    ExpectColor(ScreenAt(32, 32), {0, 0, 255, 255}, "stretched centre");
}

TEST_F(UIDeviceDrawerTest, TextDrawsItsGlyphsInsideItsRectangle) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto font = Font::Decode(bytes);
    ASSERT_NE(font, nullptr);
    Text& text = Rect("label", canvas, {48, 24}).GetGameObject().AddComponent<Text>();
    text.SetFont(font.get());
    text.SetFontSize(20);
    text.SetColor(Color::White());
    text.SetText("HH");
    Frames(1);
    int lit = 0, outside = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (ScreenAt(x, y)[0] > 128) {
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
            parent.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
        } else {
            parent.GetGameObject().AddComponent<RectMask2D>();
            parent.SetColor({0, 0, 0, 0});
        }
        MakeImage("child", parent.GetRectTransform(), {60, 60}, {0, 1, 0, 1});
        Frames(2);
        ExpectColor(ScreenAt(32, 32), {0, 255, 0, 255}, std::string(c.name) + ": child inside the mask");
        ExpectColor(ScreenAt(23, 23), {0, 255, 0, 255}, std::string(c.name) + ": child at the mask's corner");
        ExpectColor(ScreenAt(20, 32), {0, 0, 0, 255}, std::string(c.name) + ": child clipped left");
        ExpectColor(ScreenAt(32, 50), {0, 0, 0, 255}, std::string(c.name) + ": child clipped above");
        Object::DestroyImmediate(&parent.GetGameObject());
    }
}

// After a mask's children its stencil is given back, so a later sibling mask clips its own children only,
// and later siblings inside the outer mask are clipped by it alone.
TEST_F(UIDeviceDrawerTest, NestedMaskGivesTheStencilBackAfterItsChildren) {
    Image& outer = MakeImage("outer", *canvas, {40, 40}, Color::White()); // x and y 12..52
    outer.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    auto inner = [&](std::string_view name, float x, Color color) {
        Image& mask = MakeImage(name, outer.GetRectTransform(), {20, 40}, Color::White(), {x, 0});
        mask.GetGameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
        MakeImage(std::string(name) + " child", mask.GetRectTransform(), {60, 60}, color, {-x, 0});
    };
    inner("left", -10, {1, 0, 0, 1});                                              // x 12..32
    inner("right", 10, {0, 1, 0, 1});                                              // x 32..52
    MakeImage("strip", outer.GetRectTransform(), {60, 4}, {0, 0, 1, 1}, {0, -18}); // y 12..16
    Frames(2);
    ExpectColor(ScreenAt(20, 32), {255, 0, 0, 255}, "left child inside the left mask");
    ExpectColor(ScreenAt(44, 32), {0, 255, 0, 255}, "right child inside the right mask only");
    ExpectColor(ScreenAt(8, 32), {0, 0, 0, 255}, "outside the outer mask");
    ExpectColor(ScreenAt(32, 56), {0, 0, 0, 255}, "above the outer mask");
    ExpectColor(ScreenAt(20, 14), {0, 0, 255, 255}, "strip over the left mask's area");
    ExpectColor(ScreenAt(44, 14), {0, 0, 255, 255}, "strip over the right mask's area");
    ExpectColor(ScreenAt(6, 14), {0, 0, 0, 255}, "strip clipped by the outer mask");
}

TEST_F(UIDeviceDrawerTest, PreviewCameraTargetShownByRawImage) {
    auto cube = Cube(2);
    auto material = Unlit({1, 1, 0, 1});
    MeshRenderer& r = Place("model", cube, material, {100, 0, 0});
    r.localBounds = cube->bounds;
    auto preview = std::make_shared<RenderTexture>(32, 32, 24);
    Camera& cam = MakeCamera({100, 0, -4}, {0, 0, 1, 1});
    cam.targetTexture = preview.get();
    cam.depth = -1;
    RawImage& raw = Rect("preview", canvas, {64, 64}).GetGameObject().AddComponent<RawImage>();
    raw.SetTexture(preview.get());
    Frames(1);
    ExpectColor(ScreenAt(32, 32), {255, 255, 0, 255}, "the model in the middle of the preview");
    ExpectColor(ScreenAt(2, 2), {0, 0, 255, 255}, "the preview camera's background");
}

} // namespace
