#include "RenderFixture.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexturePool.h"

#include <vector>

using namespace Engine;

namespace {

class TexturesTest : public RenderFixture {
protected:
    // A shader like the backdrop blur: two blur axes, a copy and a flipped copy.
    std::shared_ptr<Shader> BlurShader() {
        auto s = std::make_shared<Shader>();
        s->SetName("Test/Blur");
        s->passes = {"BlurX", "BlurY", "Copy", "CopyFlipY"};
        return s;
    }
};

float Red(const Texture& t, int x, int y) {
    return t.Texel(x, y).r;
}

} // namespace

TEST_F(TexturesTest, BlurBlitMatchesHandComputedValues) {
    // One bright texel at (2, 1) of a 4 x 4 texture.
    auto src = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32);
    src->SetPixel(2, 1, Color(1, 1, 1, 1));
    auto shader = BlurShader();
    auto m = std::make_shared<Material>(shader.get());
    // Centre weight 0.5, the near pair 0.25 each at one texel; the far pair unused.
    m->SetVector("_BlurWeight", {0.5f, 0.25f, 0, 0});
    m->SetVector("_BlurOffset", {0, 1, 3, 0});
    auto mid = std::make_shared<RenderTexture>(4, 4, 0);
    auto out = std::make_shared<RenderTexture>(4, 4, 0);
    Graphics::Blit(src.get(), mid.get(), m.get(), 0);
    Graphics::Blit(mid.get(), out.get(), m.get(), 1);
    // The horizontal pass spreads row 1 into 0.25, 0.5, 0.25 over x = 1..3; the vertical pass does the same
    // over y = 0..2, so the result is the outer product.
    const float row[4] = {0, 0.25f, 0.5f, 0.25f};
    const float column[4] = {0.25f, 0.5f, 0.25f, 0};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_NEAR(Red(*out, x, y), row[x] * column[y], 1e-6) << x << "," << y;
        }
    }
    // A half-texel offset samples bilinearly: at x = 2, taps at 1.5 and 2.5 read 0.5 each.
    m->SetVector("_BlurOffset", {0, 0.5f, 0, 0});
    Graphics::Blit(src.get(), mid.get(), m.get(), 0);
    EXPECT_NEAR(Red(*mid, 2, 1), 0.5f + 0.25f * 0.5f * 2, 1e-6);
    EXPECT_NEAR(Red(*mid, 1, 1), 0.25f * 0.5f, 1e-6);

    // Copy scales to the destination; the flipped copy mirrors rows.
    auto half = std::make_shared<RenderTexture>(2, 2, 0);
    Graphics::Blit(out.get(), half.get(), m.get(), 2);
    EXPECT_NEAR(Red(*half, 1, 0), (0.125f + 0.0625f + 0.25f + 0.125f) / 4, 1e-6);
    Graphics::Blit(src.get(), mid.get(), m.get(), 3);
    EXPECT_EQ(Red(*mid, 2, 2), 1);
    EXPECT_EQ(Red(*mid, 2, 1), 0);
    ASSERT_EQ(RenderLog::Blits().size(), 5u);
    EXPECT_EQ(RenderLog::Blits()[0].material.shader, "Test/Blur");
    EXPECT_TRUE(RenderLog::Blits()[0].computed);
    EXPECT_EQ(RenderTexture::Active(), mid.get()) << "the destination becomes the active target";
}

TEST_F(TexturesTest, PngRoundTripAndBadImages) {
    auto t = std::make_shared<Texture2D>(3, 2, TextureFormat::RGBA32);
    t->SetPixel(0, 0, Color(1, 0, 0, 1));
    t->SetPixel(2, 1, Color(0, 0, 1, 0.5f));
    const std::vector<std::uint8_t> png = t->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png[1], 'P');
    auto back = std::make_shared<Texture2D>(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(back->Height(), 2);
    EXPECT_EQ(back->GetPixel(0, 0), Color(1, 0, 0, 1)) << "rows stay bottom to top";
    EXPECT_NEAR(back->GetPixel(2, 1).a, 0.5f, 1.0f / 255);

    // Bytes that do not decode leave the texture as it was.
    const std::vector<std::uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(back->LoadImage(junk));
    EXPECT_FALSE(back->LoadImage({}));
    EXPECT_EQ(back->Width(), 3);
    EXPECT_TRUE(Texture2D(0, 0).EncodeToPNG().empty());

    EXPECT_EQ(Texture2D::WhiteTexture()->GetPixel(1, 1), Color::White());
    EXPECT_EQ(Texture2D::BlackTexture()->GetPixel(3, 3), Color::Black());

    // Reading back the screen after a camera cleared it.
    Camera& cam = MakeCamera("cam");
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = Color(0, 1, 0, 1);
    cam.Render();
    auto shot = std::make_shared<Texture2D>(4, 4, TextureFormat::RGB24);
    Graphics::ReadPixels(*shot, 0, 0, 4, 4, 0, 0);
    EXPECT_EQ(shot->GetPixel(3, 3), Color(0, 1, 0, 1));
}

TEST_F(TexturesTest, RenderTexturesCreationAndDeviceLoss) {
    for (auto [w, h] : {std::pair{0, 16}, std::pair{16, -4}, std::pair{-1, -1}, std::pair{20000, 4}}) {
        RenderTexture rt(w, h);
        EXPECT_FALSE(rt.Create()) << w << "x" << h;
        EXPECT_FALSE(rt.IsCreated());
        rt.SetTexel(0, 0, Color::White()); // ignored, never a crash
        EXPECT_EQ(RenderTexture::GetTemporary(w, h), nullptr);
    }
    SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat::RHalf, false);
    EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RHalf));
    EXPECT_FALSE(std::make_shared<RenderTexture>(4, 4, 0, RenderTextureFormat::RHalf)->Create());

    auto rt = std::make_shared<RenderTexture>(4, 4, 16);
    ASSERT_TRUE(rt->Create());
    rt->SetTexel(1, 1, Color::White());
    EXPECT_EQ(rt->ColorBuffer(), (RenderBuffer{rt.get(), false}));
    EXPECT_EQ(rt->DepthBuffer().texture.Get(), rt.get());
    RenderTexture::LoseDevice();
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(rt->Texel(1, 1), Color::Clear()) << "contents go with the device";
    EXPECT_TRUE(rt->Create());
}

TEST_F(TexturesTest, TemporaryPoolAccounting) {
    RenderTexture* a = RenderTexture::GetTemporary(64, 64, 24);
    RenderTexture* b = RenderTexture::GetTemporary(64, 64, 24);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->IsCreated());
    EXPECT_EQ(RenderTexturePool::Outstanding(), 2);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64, 24), a) << "a released texture of the same kind is reused";
    EXPECT_NE(RenderTexture::GetTemporary(64, 64, 0), a) << "another depth is another texture";
    EXPECT_EQ(RenderTexturePool::Outstanding(), 3);

    // Held at the end of the frame that took them: reported once, as leaks of that frame.
    Frames(1);
    EXPECT_EQ(RenderTexturePool::GetReport().leakFrames, 0) << "taken before the frame began";
    RenderTexture* leak = RenderTexture::GetTemporary(8, 8);
    (void)leak;
    RenderTexturePool::EndFrame();
    EXPECT_EQ(RenderTexturePool::GetReport().leakFrames, 1);
    EXPECT_EQ(RenderTexturePool::GetReport().leaked.size(), 1u);

    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(b);
    auto foreign = std::make_shared<RenderTexture>(8, 8);
    RenderTexture::ReleaseTemporary(foreign.get());
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(RenderTexturePool::GetReport().doubleReleases, 1);
    EXPECT_EQ(RenderTexturePool::GetReport().foreignReleases, 1);
    EXPECT_EQ(RenderTexturePool::Outstanding(), 3);
}
