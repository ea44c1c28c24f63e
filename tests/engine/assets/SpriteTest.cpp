/*
 * Sprites are cut from a 64 x 32 texture to check that they take its name, refer to it and turn a
 * pixel rectangle into texture coordinates.
 */
#include "engine/assets/Sprite.h"

#include "engine/assets/Texture2D.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using Engine::Sprite;
using Engine::Texture2D;

class SpriteTest : public EngineFixture {};

TEST_F(SpriteTest, MadeSpriteCoversItsRectangleOfTheTexture) {
    auto shared = std::make_shared<Texture2D>(64, 32, Engine::TextureFormat::RGB24);
    Texture2D& tex = *shared;
    tex.SetName("Banner");
    auto whole = Sprite::Create(tex, {0, 0, 64, 32}, {0, 0});
    EXPECT_EQ(whole->Name(), "Banner");
    EXPECT_EQ(whole->texture.Get(), &tex);
    EXPECT_EQ(whole->OuterUV(), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(whole->pivot, (std::array<float, 2>{0, 0}));
    auto part = Sprite::Create(tex, {16, 8, 32, 16}, {0.5f, 0.5f});
    // The corners are divided by the texture size: 16/64 and 8/32 give 0.25, (16+32)/64 and
    // (8+16)/32 give 0.75.
    EXPECT_EQ(part->OuterUV(), (std::array<float, 4>{0.25f, 0.25f, 0.75f, 0.75f}));
}

} // namespace
