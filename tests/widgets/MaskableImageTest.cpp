/*
 * Checks the second texture coordinate set, uv1, that two widgets write into an image's mesh.
 * MaskableImage is an image of its own kind that stores where a vertex lies in the rectangle,
 * while MaskImageHelper sits beside an ordinary Image and rescales its atlas coordinates to the
 * sprite. A test makes an image with Make, gives it the fixture's sprite, calls Rebuild by hand so
 * that no frame is needed, and reads the vertices back.
 */
#include "widgets/MaskableImage.h"

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/ui/canvas/RectTransform.h"
#include "support/UIFixture.h"
#include "widgets/MaskImageHelper.h"

#include <gtest/gtest.h>

namespace {

// A 100 x 100 atlas with a sprite on its rectangle (25, 50)-(50, 100).
class MaskableImageTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        atlas = std::make_shared<Engine::Texture2D>(100, 100);
        sprite = std::make_shared<Engine::Sprite>();
        sprite->texture = atlas.get();
        // On the 100 x 100 atlas this gives u from 0.25 to 0.5 and v from 0.5 to 1, the numbers
        // the tests below calculate with.
        sprite->rect = {25, 50, 25, 50};
    }

    template <class T> T& Make(Engine::Vector2 pivot) {
        Engine::RectTransform& rt = MakeRect("Image");
        rt.SetSizeDelta({200, 100});
        rt.SetPivot(pivot);
        return rt.GetGameObject().AddComponent<T>();
    }

    static std::vector<Engine::Vector2> SecondSet(const Engine::Graphic& g) {
        std::vector<Engine::Vector2> out;
        for (const Engine::UIVertex& v : g.Mesh().Vertices()) {
            out.push_back(v.uv1);
        }
        return out;
    }

    // The sprite and the images are handed plain pointers to these, so the fixture has to keep
    // both alive for the whole test.
    std::shared_ptr<Engine::Texture2D> atlas;
    std::shared_ptr<Engine::Sprite> sprite;
};

void ExpectSet(const std::vector<Engine::Vector2>& got, const std::vector<Engine::Vector2>& want) {
    // Guards the indexing below. A failed ASSERT leaves only this helper, and the calling test
    // carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-5) << i;
    }
}

} // namespace

TEST_F(MaskableImageTest, SimpleQuadCarriesThePositionInTheRectangle) {
    struct Case {
        Engine::Vector2 pivot;
        std::vector<Engine::Vector2> uv1;
    };
    // The expected values fit position / size - pivot. With a centre pivot the left edge lies at
    // -100 of 200, giving -0.5 - 0.5 = -1, and the right edge gives 0.5 - 0.5 = 0. The corners run
    // bottom left, top left, top right, bottom right.
    for (const Case& c : {Case{{0, 0}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
                          Case{{0.5f, 0.5f}, {{-1, -1}, {-1, 0}, {0, 0}, {0, -1}}}}) {
        auto& image = Make<MaskableImage>(c.pivot);
        image.SetSprite(sprite.get());
        image.Rebuild();
        ExpectSet(SecondSet(image), c.uv1);
        EXPECT_NEAR(image.Mesh().Vertices()[2].uv0.x, 0.5f, 1e-6); // the sprite's outer corner
        EXPECT_EQ(image.Mesh().CurrentIndexCount(), 6);
    }
}

TEST_F(MaskableImageTest, SimpleQuadIsShrunkByTheSpritePadding) {
    // The order is left, bottom, right, top. Left takes 5 / 25 = 0.2 of the width, bottom 10 / 50
    // = 0.2 and top 5 / 50 = 0.1 of the height, so 200 x 100 loses 40 on the left, 20 below and 10
    // above. Fitted to 50 x 100, the left inset shrinks to 0.2 * 50 = 10.
    sprite->padding = {5, 10, 0, 5}; // of the 25 x 50 rectangle
    for (bool keepAspect : {false, true}) {
        auto& image = Make<MaskableImage>({0, 0});
        image.SetSprite(sprite.get());
        image.preserveAspect = keepAspect;
        image.Rebuild();
        const auto& v = image.Mesh().Vertices();
        ASSERT_EQ(v.size(), 4u);
        // Unfitted: 200 x 100 inset to x 40..200, y 20..90; fitted first to 50 x 100, then inset.
        const float x0 = keepAspect ? 10 : 40, x1 = keepAspect ? 50 : 200, y0 = 20, y1 = 90;
        EXPECT_NEAR(v[0].position.x, x0, 1e-4) << keepAspect;
        EXPECT_NEAR(v[0].position.y, y0, 1e-4) << keepAspect;
        EXPECT_NEAR(v[2].position.x, x1, 1e-4) << keepAspect;
        EXPECT_NEAR(v[2].position.y, y1, 1e-4) << keepAspect;
        // uv1 is measured against the full 200 x 100 rectangle even when the picture was fitted to
        // a width of 50: x0 = 10 gives 0.05, not 0.2.
        EXPECT_NEAR(v[0].uv1.x, x0 / 200, 1e-5);
        EXPECT_NEAR(v[2].uv1.y, y1 / 100, 1e-5);
    }
}

TEST_F(MaskableImageTest, OnlySpritesWithoutBordersGetTheSecondSetWhenSliced) {
    auto& none = Make<MaskableImage>({0, 0});
    none.Rebuild();
    ExpectSet(SecondSet(none), {{0, 0}, {0, 0}, {0, 0}, {0, 0}}); // no sprite: the plain quad
    auto& sliced = Make<MaskableImage>({0, 0});
    sliced.SetSprite(sprite.get());
    sliced.SetType(Engine::Image::Type::Sliced);
    sliced.Rebuild();
    ExpectSet(SecondSet(sliced), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    sprite->border = {5, 5, 5, 5};
    // The border was changed on the sprite itself and not through the image, so the image is
    // marked dirty by hand before it is rebuilt.
    sliced.SetAllDirty();
    sliced.Rebuild();
    for (const Engine::Vector2& v : SecondSet(sliced)) {
        EXPECT_EQ(v, (Engine::Vector2{0, 0}));
    }
    // With borders the mesh is cut into more than the one quad, and its second set stays at zero.
    EXPECT_GT(sliced.Mesh().CurrentVertCount(), 4);
}

TEST_F(MaskableImageTest, HelperNormalisesTheSpriteCoordinatesInAnyMode) {
    for (Engine::Image::Type type : {Engine::Image::Type::Simple, Engine::Image::Type::Filled}) {
        auto& image = Make<Engine::Image>({0.5f, 0.5f});
        image.GetGameObject().AddComponent<MaskImageHelper>();
        image.SetSprite(sprite.get());
        image.SetType(type);
        image.Rebuild();
        for (const Engine::UIVertex& v : image.Mesh().Vertices()) {
            // Subtracts the sprite's lower corner in the atlas and divides by its size there: u =
            // 0.5 becomes (0.5 - 0.25) / 0.25 = 1. Unlike in MaskableImage, the centre pivot used
            // here does not shift the result.
            EXPECT_NEAR(v.uv1.x, (v.uv0.x - 0.25f) / 0.25f, 1e-5);
            EXPECT_NEAR(v.uv1.y, (v.uv0.y - 0.5f) / 0.5f, 1e-5);
        }
        // Fixed vertex numbers are relied on only for the simple quad; the filled one is checked
        // through the formula above.
        if (type == Engine::Image::Type::Simple) {
            EXPECT_NEAR(image.Mesh().Vertices()[0].uv1.x, 0, 1e-5);
            EXPECT_NEAR(image.Mesh().Vertices()[2].uv1.y, 1, 1e-5);
        }
    }
    auto& bare = Make<Engine::Image>({0, 0});
    bare.GetGameObject().AddComponent<MaskImageHelper>();
    bare.Rebuild();
    ExpectSet(SecondSet(bare), {{0, 0}, {0, 0}, {0, 0}, {0, 0}}); // no sprite: unchanged
}
