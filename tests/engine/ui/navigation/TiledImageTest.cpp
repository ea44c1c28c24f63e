#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "support/UIFixture.h"

#include <algorithm>
#include <array>
#include <memory>

using namespace Engine;

namespace {

class TiledImageTest : public UIFixture {
protected:
    // A tiled image of the rectangle size (pivot in the middle) showing a sprite of that many pixels with
    // that border, cut from the bottom-left corner of a texture twice its size.
    Image& Tiled(Vector2 rectSize, Vector2 spritePixels, std::array<float, 4> border = {}, float ppu = 100) {
        texture = std::make_shared<Texture2D>(static_cast<int>(spritePixels.x * 2),
                                              static_cast<int>(spritePixels.y * 2));
        sprite = std::make_shared<Sprite>();
        sprite->texture = texture.get();
        sprite->rect = {0, 0, spritePixels.x, spritePixels.y};
        sprite->border = border;
        sprite->pixelsPerUnit = ppu;
        RectTransform& rt = MakeRect("tiled");
        rt.SetSizeDelta(rectSize);
        Image& image = rt.GetGameObject().AddComponent<Image>();
        image.SetSprite(sprite.get());
        image.SetType(Image::Type::Tiled);
        image.Rebuild();
        return image;
    }

    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<Sprite> sprite;
};

struct TileCase {
    const char* name;
    Vector2 rect;
    Vector2 spritePixels;
    std::array<float, 4> border;
    float ppu;
    bool fillCenter;
    int quads;
};

TEST_F(TiledImageTest, QuadCountsFollowTilesAndBorders) {
    const TileCase cases[] = {
        // 50 x 40 over 20 x 20 tiles: 3 columns (the last cut) by 2 rows.
        {"plain", {50, 40}, {20, 20}, {}, 100, true, 6},
        // 200 pixels per unit halve the tile: 5 x 4.
        {"pixels per unit", {50, 40}, {20, 20}, {}, 200, true, 20},
        // Borders of 5 around an inner 20 x 20: a 60 x 40 inside makes 3 x 2 tiles, two side pieces per
        // row, two edge pieces per column and four corners.
        {"bordered", {70, 50}, {30, 30}, {5, 5, 5, 5}, 100, true, 6 + 4 + 6 + 4},
        {"bordered, no centre", {70, 50}, {30, 30}, {5, 5, 5, 5}, 100, false, 4 + 6 + 4},
        // Borders wider than the rectangle shrink to fit it; nothing is left inside but the corners.
        {"borders over the rect", {6, 6}, {30, 30}, {5, 5, 5, 5}, 100, true, 4},
        // No inner width: one tile spans the whole inside across.
        {"zero inner width", {50, 40}, {10, 20}, {5, 0, 5, 0}, 100, true, 2 + 2 * 2},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image& image = Tiled(c.rect, c.spritePixels, c.border, c.ppu);
        if (!c.fillCenter) {
            image.SetFillCenter(false);
            image.Rebuild();
        }
        EXPECT_EQ(image.Mesh().CurrentVertCount(), c.quads * 4);
        // Every tile stays inside the rectangle.
        for (const UIVertex& v : image.Mesh().Vertices()) {
            EXPECT_LE(std::abs(v.position.x), c.rect.x / 2 + 1e-3f);
            EXPECT_LE(std::abs(v.position.y), c.rect.y / 2 + 1e-3f);
        }
    }
}

TEST_F(TiledImageTest, LastTileIsCutWithItsCoordinates) {
    Image& image = Tiled({50, 40}, {20, 20});
    const auto& verts = image.Mesh().Vertices();
    ASSERT_EQ(verts.size(), 24U);
    // The sprite covers u and v 0 to 0.5 of its texture; the last column is half a tile wide.
    float maxX = -1e9f, maxU = 0;
    for (const UIVertex& v : verts) {
        EXPECT_GE(v.position.x, -25 - 1e-3f);
        maxX = std::max(maxX, v.position.x);
        if (v.position.x > 24.9f) {
            maxU = std::max(maxU, v.uv0.x);
        }
    }
    EXPECT_NEAR(maxX, 25, 1e-3);
    EXPECT_NEAR(maxU, 0.25f, 1e-4);
    // A whole tile runs over the sprite's full coordinates: the first quad spans (-25, -20) to (-5, 0).
    EXPECT_VEC2_NEAR(Vector2(verts[0].position.x, verts[0].position.y), -25, -20);
    EXPECT_VEC2_NEAR(verts[0].uv0, 0, 0);
    float firstMaxU = 0;
    for (int i = 0; i < 4; ++i) {
        firstMaxU = std::max(firstMaxU, verts[static_cast<size_t>(i)].uv0.x);
    }
    EXPECT_NEAR(firstMaxU, 0.5f, 1e-4);
}

TEST_F(TiledImageTest, BorderPiecesKeepTheBorderCoordinates) {
    // 30 x 30 sprite with a 5 border in a 60 x 60 texture: the inner part is u 5/60 to 25/60.
    Image& image = Tiled({70, 50}, {30, 30}, {5, 5, 5, 5});
    bool bottomLeftCorner = false;
    for (const UIVertex& v : image.Mesh().Vertices()) {
        // Every vertex inside the border band on the left lies in the border's coordinates.
        if (v.position.x < -30 + 1e-3f) {
            EXPECT_LE(v.uv0.x, 5.0f / 60 + 1e-5f);
        }
        if (std::abs(v.position.x + 35) < 1e-3f && std::abs(v.position.y + 25) < 1e-3f) {
            bottomLeftCorner = true;
            EXPECT_VEC2_NEAR(v.uv0, 0, 0);
        }
    }
    EXPECT_TRUE(bottomLeftCorner);
}

TEST_F(TiledImageTest, TinyTilesOnAHugeRectStayWithinTheMeshLimit) {
    Image& image = Tiled({2000, 2000}, {1, 1});
    int count = image.Mesh().CurrentVertCount();
    EXPECT_LE(count, 65000);
    EXPECT_GT(count, 60000);
    float maxX = -1e9f;
    for (const UIVertex& v : image.Mesh().Vertices()) {
        maxX = std::max(maxX, v.position.x);
    }
    EXPECT_NEAR(maxX, 1000, 1e-2);
}

TEST_F(TiledImageTest, WithoutASpriteItIsOneQuad) {
    RectTransform& rt = MakeRect("plain");
    rt.SetSizeDelta({50, 40});
    Image& image = rt.GetGameObject().AddComponent<Image>();
    image.SetType(Image::Type::Tiled);
    image.Rebuild();
    EXPECT_EQ(image.Mesh().CurrentVertCount(), 4);
}

} // namespace
