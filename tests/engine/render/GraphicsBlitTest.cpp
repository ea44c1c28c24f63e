/*
 * Compares full-screen blit passes drawn by the GPU with the same passes computed on the CPU, and
 * checks tint and blur against hand-worked values. Run draws a fixed pattern into a fresh source,
 * blits it and returns the destination's texels; OnCpu wraps Run in a switch of the installed
 * render device. That device is global state, so OnCpu must put a GPU device back before anything
 * else draws.
 */
#include "engine/render/BlitPasses.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexture.h"
#include "support/GpuFixture.h"

using namespace Engine;

namespace {

class GraphicsBlitTest : public GpuFixture {
protected:
    static constexpr int kW = 12, kH = 8;

    // Vertical stripes two texels wide, black and white, and a red gradient upwards.
    static void Pattern(RenderTexture& rt) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Columns 0 and 1 get 1, columns 2 and 3 get 0, and so on, in the first two
                // channels. The third holds y / 7, from 0 in the bottom row to 1 in the top row,
                // which shows up vertical flips.
                const float v = (x / 2) % 2 == 0 ? 1.0f : 0.0f;
                rt.SetTexel(x, y, {v, v, static_cast<float>(y) / (kH - 1), 1});
            }
        }
    }
    static std::shared_ptr<Material> Passes(std::vector<std::string> passes) {
        // The material is given a raw shader pointer and s ends with this call, so the static list
        // keeps the shaders alive for the rest of the run.
        static std::vector<std::shared_ptr<Shader>> shaders;
        auto s = std::make_shared<Shader>();
        s->SetName("Test/Passes");
        s->passes = std::move(passes);
        shaders.push_back(s);
        return std::make_shared<Material>(s.get());
    }
    // The destination texels after blitting the pattern through `pass` of `material`.
    static std::vector<std::array<int, 4>> Run(Material* material, int pass, int dstW, int dstH) {
        auto src = std::make_shared<RenderTexture>(kW, kH, 0);
        auto dst = std::make_shared<RenderTexture>(dstW, dstH, 0);
        Pattern(*src);
        Graphics::Blit(src.get(), dst.get(), material, pass);
        std::vector<std::array<int, 4>> out;
        // Rows go out from the bottom up, so texel (x, y) is at index y * dstW + x.
        for (int y = 0; y < dstH; ++y) {
            for (int x = 0; x < dstW; ++x) {
                out.push_back(Bytes(dst->Texel(x, y)));
            }
        }
        return out;
    }
    // The same blit on the null device, computed on the CPU; the GPU device back afterwards.
    static std::vector<std::array<int, 4>> OnCpu(Material* material, int pass, int dstW, int dstH) {
        // Run creates its textures after this switch and drops them before the next, so none is
        // shared between two devices.
        RenderDevice::Install(nullptr);
        auto out = Run(material, pass, dstW, dstH);
        std::string why;
        RenderDevice::Install(GlesRenderDevice::CreateHeadless(why));
        return out;
    }
};

// The shader passes draw what the CPU passes compute, texel for texel within the tolerance.
TEST_F(GraphicsBlitTest, GpuPassesMatchTheCpuPasses) {
    auto blur = Passes({"BlurX", "BlurY"});
    blur->SetVector("_BlurWeight", {0.4f, 0.2f, 0.1f, 0});
    blur->SetVector("_BlurOffset", {0, 1, 2, 0});
    auto copy = Passes({"Copy", "CopyFlipY"});
    struct Case {
        const char* name;
        Material* material;
        int pass;
        int w, h;
    };
    // The halved cases test where texels are sampled: the centre of destination texel 0 falls at
    // 1.0 in the source, on the border of texels 0 and 1.
    const Case cases[] = {{"Copy", copy.get(), 0, kW, kH},      {"CopyFlipY", copy.get(), 1, kW, kH},
                          {"Copy halved", copy.get(), 0, 6, 4}, {"BlurX", blur.get(), 0, kW, kH},
                          {"BlurY", blur.get(), 1, kW, kH},     {"BlurX halved", blur.get(), 0, 6, 4}};
    for (const Case& c : cases) {
        const auto gpu = Run(c.material, c.pass, c.w, c.h);
        const auto cpu = OnCpu(c.material, c.pass, c.w, c.h);
        ASSERT_EQ(gpu.size(), cpu.size());
        for (size_t i = 0; i < gpu.size(); ++i) {
            ExpectColor(gpu[i], cpu[i], std::string(c.name) + " texel " + std::to_string(i));
        }
    }
    ASSERT_FALSE(RenderLog::Blits().empty());
}

TEST_F(GraphicsBlitTest, ColourTintScalesAndBlurPairLowersContrast) {
    auto tint = Passes({"ColorTint"});
    tint->SetMainColor({0.5f, 1, 0.25f, 1});
    const auto tinted = Run(tint.get(), 0, kW, kH);
    ExpectColor(tinted[0], {128, 255, 0, 255}, "white stripe, bottom row, tinted");
    // Index 7 * 12 is the first texel of the top row, where the third channel is 1: 1 * 0.25 * 255
    // is about 64.
    ExpectColor(tinted[static_cast<size_t>(7 * kW)], {128, 255, 64, 255}, "white stripe, top row, tinted");
    ExpectColor(tinted[2], {0, 0, 0, 255}, "black stripe stays black");

    auto blur = Passes({"BlurX", "BlurY"});
    blur->SetVector("_BlurWeight", {0.4f, 0.2f, 0.1f, 0});
    blur->SetVector("_BlurOffset", {0, 1, 2, 0});
    auto src = std::make_shared<RenderTexture>(kW, kH, 0);
    auto mid = std::make_shared<RenderTexture>(kW, kH, 0);
    auto dst = std::make_shared<RenderTexture>(kW, kH, 0);
    Pattern(*src);
    Graphics::Blit(src.get(), mid.get(), blur.get(), 0);
    // The second pass reads the first one's result. The stripes do not vary along y and the
    // weights add up to 0.4 + 2 * 0.2 + 2 * 0.1 = 1, so it leaves their contrast as it is.
    Graphics::Blit(mid.get(), dst.get(), blur.get(), 1);
    auto contrast = [](const RenderTexture& rt) {
        float lo = 1, hi = 0;
        // Inner columns: the clamped edges keep more of their stripe.
        for (int x = 2; x < kW - 2; ++x) {
            lo = std::min(lo, rt.Texel(x, 4).r);
            hi = std::max(hi, rt.Texel(x, 4).r);
        }
        return hi - lo;
    };
    EXPECT_NEAR(contrast(*src), 1.0f, 1e-3f);
    // Stripes two texels wide under weights 0.4, 0.2, 0.1: 0.6 against 0.4.
    EXPECT_NEAR(contrast(*dst), 0.2f, 0.02f);
}

} // namespace
