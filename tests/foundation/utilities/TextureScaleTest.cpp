#include "foundation/TextureScale.h"

#include "engine/assets/Texture2D.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Engine::Color;
using Engine::Texture2D;

// Pixels are stored as bytes, so colours compare to within one step.
constexpr float kStep = 1.0f / 255.0f;

// Red rises from 0 to 1 across the columns, green across the rows.
std::shared_ptr<Texture2D> Gradient(int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(
                x, y, {w > 1 ? float(x) / float(w - 1) : 0.0f, h > 1 ? float(y) / float(h - 1) : 0.0f, 0, 1});
        }
    }
    return t;
}

void ExpectColor(const Color& actual, const Color& expected, int x, int y) {
    EXPECT_NEAR(actual.r, expected.r, kStep) << "at " << x << "," << y;
    EXPECT_NEAR(actual.g, expected.g, kStep) << "at " << x << "," << y;
    EXPECT_NEAR(actual.b, expected.b, kStep) << "at " << x << "," << y;
    EXPECT_NEAR(actual.a, expected.a, kStep) << "at " << x << "," << y;
}

TEST(TextureScaleTest, BilinearTwoByTwoToThreeByThree) {
    auto texture = Gradient(2, 2);
    Texture2D& t = *texture;
    TextureScale::Bilinear(t, 3, 3);
    ASSERT_EQ(t.Width(), 3);
    ASSERT_EQ(t.Height(), 3);
    EXPECT_EQ(t.ApplyCount(), 1);
    // Ratio 1/3: target column x samples source x/3, so the last column stops short of the edge.
    const float at[] = {0.0f, 85 / 255.0f, 170 / 255.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            ExpectColor(t.GetPixel(x, y), {at[x], at[y], 0, 1}, x, y);
        }
    }
}

TEST(TextureScaleTest, BilinearOfAGradientIsTheGradientOverEverySlice) {
    // Blending a linear ramp is exact: target pixel (x, y) is (x / newWidth, y / newHeight). 13 rows do not
    // divide evenly over the workers, so the caller's slice is longer than the others.
    auto texture = Gradient(4, 4);
    Texture2D& t = *texture;
    TextureScale::Bilinear(t, 7, 13);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 7; ++x) {
            ExpectColor(t.GetPixel(x, y), {x / 7.0f, y / 13.0f, 0, 1}, x, y);
        }
    }
}

TEST(TextureScaleTest, PointPicksTheSourcePixelAtTheScaledIndex) {
    auto texture = Gradient(4, 2);
    Texture2D& t = *texture;
    TextureScale::Point(t, 2, 4);
    // Ratios 2 and 0.5: columns 0, 1 read source columns 0, 2; rows 0-1 read row 0, rows 2-3 row 1.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            ExpectColor(t.GetPixel(x, y), {x == 0 ? 0.0f : 170 / 255.0f, y < 2 ? 0.0f : 1.0f, 0, 1}, x, y);
        }
    }
}

TEST(TextureScaleTest, OnePixelWideOrHighSourcesReadTheEdgePixel) {
    auto columnTexture = Gradient(1, 2), singleTexture = Gradient(1, 1), rowTexture = Gradient(3, 1);
    Texture2D& column = *columnTexture;
    Texture2D& single = *singleTexture;
    Texture2D& row = *rowTexture;
    TextureScale::Bilinear(column, 3, 3);
    single.SetPixel(0, 0, {0.2f, 0.4f, 0.6f, 0.8f});
    TextureScale::Bilinear(single, 4, 2);
    TextureScale::Bilinear(row, 2, 1);

    const float at[] = {0.0f, 85 / 255.0f, 170 / 255.0f};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            ExpectColor(column.GetPixel(x, y), {0, at[y], 0, 1}, x, y);
        }
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            ExpectColor(single.GetPixel(x, y), {0.2f, 0.4f, 0.6f, 0.8f}, x, y);
        }
    }
    ExpectColor(row.GetPixel(0, 0), {0, 0, 0, 1}, 0, 0);
    ExpectColor(row.GetPixel(1, 0), {0.5f, 0, 0, 1}, 1, 0);
}

TEST(TextureScaleTest, RejectsUnreadableTexturesAndEmptySizes) {
    auto texture = Gradient(2, 2);
    Texture2D& t = *texture;
    EXPECT_THROW(TextureScale::Bilinear(t, 0, 3), std::invalid_argument);
    EXPECT_THROW(TextureScale::Point(t, 3, -1), std::invalid_argument);
    t.SetReadable(false);
    EXPECT_THROW(TextureScale::Bilinear(t, 3, 3), std::invalid_argument);
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.ApplyCount(), 0);
}

TEST(TextureScaleTest, ResizesRunAtTheSameTimeWithoutSharingBuffers) {
    constexpr int kTextures = 8;
    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < kTextures; ++i) {
        textures.push_back(Gradient(16 + i, 16));
    }
    {
        std::vector<std::jthread> callers;
        for (int i = 0; i < kTextures; ++i) {
            callers.emplace_back([&t = *textures[i], i] { TextureScale::Bilinear(t, 61 + i, 47); });
        }
    }
    for (int i = 0; i < kTextures; ++i) {
        const Texture2D& t = *textures[i];
        ASSERT_EQ(t.Width(), 61 + i);
        ASSERT_EQ(t.Height(), 47);
        for (int y = 0; y < t.Height(); ++y) {
            for (int x = 0; x < t.Width(); ++x) {
                ExpectColor(t.GetPixel(x, y), {x / float(61 + i), y / 47.0f, 0, 1}, x, y);
            }
        }
    }
}

} // namespace
