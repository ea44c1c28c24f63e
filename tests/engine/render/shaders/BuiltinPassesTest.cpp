#include "engine/render/shaders/BuiltinPasses.h"

#include "engine/render/RenderTexture.h"
#include "support/GpuFixture.h"

#include <functional>

using namespace Engine;

namespace {

// The post-processing passes drawn on the device, read back at small sizes.
class BuiltinPassesTest : public GpuFixture {
protected:
    using Fill = std::function<Color(int x, int y)>;

    static Material& Effect(std::string_view shader, std::vector<std::string> passes) {
        static std::vector<std::shared_ptr<Shader>> shaders;
        static std::vector<std::shared_ptr<Material>> materials;
        auto s = std::make_shared<Shader>();
        s->SetName(std::string("Hidden/BrixShader/ImageEffect/") + std::string(shader));
        s->passes = std::move(passes);
        shaders.push_back(s);
        materials.push_back(std::make_shared<Material>(s.get()));
        return *materials.back();
    }
    RenderTexture& Target(int w, int h, const Fill& fill = {}) {
        targets.push_back(std::make_shared<RenderTexture>(w, h, 0));
        RenderTexture& rt = *targets.back();
        rt.filterMode = FilterMode::Bilinear;
        rt.wrapMode = TextureWrapMode::Clamp;
        if (fill) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    rt.SetTexel(x, y, fill(x, y));
                }
            }
        }
        return rt;
    }
    static Color Grey(float v, float a = 1) { return {v, v, v, a}; }
    // Vertical stripes `width` texels wide, white first.
    static Fill Stripes(int width) {
        return [width](int x, int) { return Grey((x / width) % 2 == 0 ? 1.0f : 0.0f); };
    }
    // The largest difference of red between neighbouring texels of row `y` within x0..x1.
    static float Contrast(const RenderTexture& rt, int y, int x0, int x1) {
        float most = 0;
        for (int x = x0; x < x1; ++x) {
            most = std::max(most, std::abs(rt.Texel(x + 1, y).r - rt.Texel(x, y).r));
        }
        return most;
    }

    std::vector<std::shared_ptr<RenderTexture>> targets;
};

TEST_F(BuiltinPassesTest, RadialBlurSmearsAwayFromItsCentreAndWeighsBlendByDistance) {
    Material& blur = Effect("RadialBlur", {"Blur"});
    blur.SetVector("_Blur_Params", {0.5f, 0.5f, 1.0f, 4.0f});
    RenderTexture& source = Target(32, 32, Stripes(1));
    RenderTexture& separate = Target(32, 32);
    blur.EnableKeyword("SEPARATE_PASS");
    Graphics::Blit(&source, &separate, &blur, 0);
    // The weight is the distance to the centre times the strength.
    EXPECT_NEAR(separate.Texel(16, 16).a, 4 * std::hypot(0.5f / 32, 0.5f / 32), 0.02f);
    EXPECT_NEAR(separate.Texel(31, 16).a, 1.0f, 0.01f);
    // At the right edge the smear runs along the row, across the stripes: about grey.
    EXPECT_LT(Contrast(separate, 16, 26, 31), 0.35f);
    EXPECT_NEAR(separate.Texel(30, 16).r, 0.5f, 0.15f);

    blur.DisableKeyword("SEPARATE_PASS");
    RenderTexture& blended = Target(32, 32);
    Graphics::Blit(&source, &blended, &blur, 0);
    // Without the separate pass the blend happens in place: near the centre the stripes stay.
    EXPECT_GT(Contrast(blended, 16, 15, 17), 0.7f);
    EXPECT_LT(Contrast(blended, 16, 26, 31), 0.35f);
    EXPECT_NEAR(blended.Texel(31, 16).a, 1.0f, 0.01f);
}

TEST_F(BuiltinPassesTest, TiltShiftKeepsItsSharpBandOrCircleAndBlursBeyond) {
    Material& tilt = Effect("TiltShiftBlur", {"TiltShift", "Iris"});
    // Centre 0.5, sharp radius 0.1, blur area 1, up to 4 texels of blur.
    tilt.SetVector("_Blur_Params", {0.5f, 0.1f, 1.0f, 4.0f});
    RenderTexture& source = Target(32, 32, Stripes(2));
    struct Case {
        const char* name;
        int pass;
        int sharpY;   // a row inside the sharp part (at the middle column)
        int blurredY; // a row far outside it
        float amount; // the blur amount there
    };
    const Case cases[] = {
        {"tilt-shift band", 0, 17, 31, (31.5f / 32 - 0.5f - 0.1f) * 2},
        {"iris circle", 1, 17, 31, (std::hypot(0.5f / 32, 31.5f / 32 - 0.5f) - 0.1f) * 2},
    };
    for (const Case& c : cases) {
        RenderTexture& out = Target(32, 32);
        Graphics::Blit(&source, &out, &tilt, c.pass);
        EXPECT_NEAR(out.Texel(16, c.sharpY).a, 0, 0.01f) << c.name;
        EXPECT_NEAR(out.Texel(16, c.blurredY).a, c.amount, 0.02f) << c.name;
        // Where the band is sharp, the blur radius is zero: the stripes come out as they went in.
        EXPECT_GT(Contrast(out, c.sharpY, 12, 20), 0.95f) << c.name;
        EXPECT_LT(Contrast(out, c.blurredY, 12, 20), 0.6f) << c.name;
    }
}

TEST_F(BuiltinPassesTest, BloomPassesThresholdScaleAndBlur) {
    Material& bloom = Effect("Bloom", {"Prefilter", "Downsample", "Upsample", "ColorBlurH", "ColorBlurV"});
    // A hard knee at 0.5: a grey of 0.8 keeps 0.3, one of 0.3 nothing.
    const float threshold = 0.5f, knee = 0.00001f;
    bloom.SetFloat("_Threshold", threshold);
    bloom.SetVector("_Curve", {threshold - knee, 2 * knee, 0.25f / knee, 0});
    RenderTexture& bright = Target(16, 16, [](int x, int) { return Grey(x < 8 ? 0.8f : 0.3f); });
    RenderTexture& pre = Target(8, 8);
    Graphics::Blit(&bright, &pre, &bloom, 0);
    ExpectColor(Bytes(pre.Texel(1, 4)), {77, 77, 77, 255}, "bright side after the threshold");
    ExpectColor(Bytes(pre.Texel(6, 4)), {0, 0, 0, 255}, "dim side after the threshold");

    // The colour threshold keeps what each channel has above it.
    bloom.EnableKeyword("COLOR_THRESHOLD");
    bloom.SetColor("_ColorBloomThreshold", {0.5f, 0.75f, 1, 0});
    RenderTexture& coloured = Target(8, 8);
    Graphics::Blit(&bright, &coloured, &bloom, 0);
    ExpectColor(Bytes(coloured.Texel(1, 4)), {77, 140, 204, 255}, "bright side, colour threshold");
    bloom.DisableKeyword("COLOR_THRESHOLD");

    RenderTexture& half = Target(4, 4);
    Graphics::Blit(&pre, &half, &bloom, 1);
    ExpectColor(Bytes(half.Texel(0, 2)), {77, 77, 77, 255}, "downsampled bright side");

    // Upsampling adds the blurred smaller level to the base level.
    RenderTexture& base = Target(8, 8, [](int, int) { return Grey(0.2f); });
    RenderTexture& flat = Target(4, 4, [](int, int) { return Grey(0.3f); });
    bloom.SetTexture("_BaseTex", &base);
    bloom.SetFloat("_SampleScale", 1);
    RenderTexture& up = Target(8, 8);
    Graphics::Blit(&flat, &up, &bloom, 2);
    ExpectColor(Bytes(up.Texel(3, 3)), {128, 128, 128, 255}, "base plus upsampled level");

    // The colour-bloom blur spreads one column by its weights and keeps a uniform column as it is.
    bloom.SetFloatArray("_BlurWeight", {0.4f, 0.2f, 0.1f, 0});
    bloom.SetFloatArray("_BlurOffset", {0, 1, 2, 0});
    RenderTexture& column = Target(16, 4, [](int x, int) { return Grey(x == 8 ? 1.0f : 0.0f); });
    RenderTexture& across = Target(16, 4);
    RenderTexture& along = Target(16, 4);
    Graphics::Blit(&column, &across, &bloom, 3);
    Graphics::Blit(&column, &along, &bloom, 4);
    const float expected[] = {0, 0, 0.1f, 0.2f, 0.4f, 0.2f, 0.1f, 0, 0};
    for (int x = 4; x <= 12; ++x) {
        EXPECT_NEAR(across.Texel(x, 2).r, expected[x - 4], 0.015f) << "across, column " << x;
        EXPECT_NEAR(along.Texel(x, 2).r, x == 8 ? 1.0f : 0.0f, 0.015f) << "along, column " << x;
    }
}

TEST_F(BuiltinPassesTest, LutBlendMixesTheTwoLutsByTheFactor) {
    Material& blend = Effect("LutBlend", {"Blend"});
    RenderTexture& from = Target(16, 4, [](int x, int) { return Color(x / 15.0f, 0, 0, 1); });
    RenderTexture& to = Target(16, 4, [](int, int) { return Color(0, 0, 1, 1); });
    blend.SetTexture("_BlentLutTex", &to);
    blend.SetFloat("_BlendFactor", 0.25f);
    RenderTexture& out = Target(16, 4);
    Graphics::Blit(&from, &out, &blend, -1);
    for (int x : {0, 5, 15}) {
        ExpectColor(Bytes(out.Texel(x, 1)), Bytes({0.75f * x / 15.0f, 0, 0.25f, 1}),
                    "texel " + std::to_string(x));
    }
}

// The compose pass of each effect on a frame whose left half is dark grey and right half light, alpha 0.5.
TEST_F(BuiltinPassesTest, UberComposeAppliesEachEffectByItsKeyword) {
    RenderTexture& frame = Target(32, 32, [](int x, int) { return Grey(x < 16 ? 0.2f : 0.6f, 0.5f); });
    RenderTexture& bloomTex = Target(8, 8, [](int, int) { return Grey(0.4f); });
    RenderTexture& blurred = Target(16, 16, [](int, int) { return Color(1, 0, 0, 0.5f); });
    // Distortion pointing right (red 1, green 0.5) at full strength (blue 1).
    RenderTexture& distortion = Target(16, 16, [](int, int) { return Color(1, 0.5f, 1, 1); });
    // A 16-slice LUT (256 x 16) that inverts every channel.
    RenderTexture& invert = Target(256, 16, [](int x, int y) {
        return Color(1 - (x % 16) / 15.0f, 1 - y / 15.0f, 1 - (x / 16) / 15.0f, 1);
    });
    struct Case {
        const char* name;
        std::vector<std::string> keywords;
        std::function<void(Material&)> set;
        int x, y;
        std::array<int, 4> expected;
    };
    const Case cases[] = {
        {"nothing: the frame, opaque", {}, {}, 4, 16, Bytes(Grey(0.2f))},
        {"keep alpha", {"KEEP_ALPHA"}, {}, 4, 16, Bytes(Grey(0.2f, 0.5f))},
        {"tint",
         {"COLOR_TINT"},
         [](Material& m) {
             m.SetVector("_TintColor", {0.5f, 1, 0.25f, 1});
         },
         20,
         16,
         Bytes({0.3f, 0.6f, 0.15f, 1})},
        {"bloom",
         {"BLOOM"},
         [&](Material& m) {
             m.SetTexture("_BloomTex", &bloomTex);
             m.SetFloat("_Bloom_Intensity", 0.5f);
         },
         4,
         16,
         Bytes(Grey(0.4f))},
        {"radial blur mixes the blurred image by its alpha",
         {"RADIAL_BLUR"},
         [&](Material& m) { m.SetTexture("_BlurredTex", &blurred); },
         4,
         16,
         Bytes({0.6f, 0.1f, 0.1f, 1})},
        {"tilt-shift likewise",
         {"TILT_SHIFT_BLUR"},
         [&](Material& m) { m.SetTexture("_BlurredTex", &blurred); },
         20,
         16,
         Bytes({0.8f, 0.3f, 0.3f, 1})},
        {"distortion shifts the frame",
         {"DISTORTION"},
         [&](Material& m) {
             m.SetTexture("_DistortionTex", &distortion);
             m.SetFloat("_Distortion_Intensity", 4); // 0.2 of the width: 6.4 texels
         },
         12,
         16,
         Bytes(Grey(0.6f))},
        {"LUT, full contribution",
         {"USER_LUT"},
         [&](Material& m) {
             m.SetTexture("_UserLut", &invert);
             m.SetVector("_UserLut_Params", {1 / 256.0f, 1 / 16.0f, 15, 1});
         },
         20,
         16,
         Bytes(Grey(0.4f))},
        {"LUT, half contribution",
         {"USER_LUT"},
         [&](Material& m) {
             m.SetTexture("_UserLut", &invert);
             m.SetVector("_UserLut_Params", {1 / 256.0f, 1 / 16.0f, 15, 0.5f});
         },
         4,
         16,
         Bytes(Grey(0.5f))},
        {"vignette leaves the centre",
         {"VIGNETTE"},
         [](Material& m) {
             m.SetColor("_Vignette_Color", {0, 0, 1, 1});
             m.SetVector("_Vignette_Center", {0.5f, 0.5f, 0, 0});
             m.SetVector("_Vignette_Settings", {1.35f, 1, 0, 0});
         },
         16,
         16,
         Bytes(Grey(0.6f))},
    };
    for (const Case& c : cases) {
        Material& uber = Effect("UberShader", {"Compose"});
        for (const std::string& k : c.keywords) {
            uber.EnableKeyword(k);
        }
        if (c.set) {
            c.set(uber);
        }
        RenderTexture& out = Target(32, 32);
        Graphics::Blit(&frame, &out, &uber, 0);
        ExpectColor(Bytes(out.Texel(c.x, c.y)), c.expected, c.name);
        if (c.keywords == std::vector<std::string>{"VIGNETTE"}) {
            // The corner, (0.48, 0.48) off the centre: 1 - 2 * (0.48 * 1.35)^2 of the frame is kept.
            const float keep = 1 - 2 * std::pow(0.484375f * 1.35f, 2.0f);
            ExpectColor(Bytes(out.Texel(0, 0)),
                        Bytes({0.2f * std::max(keep, 0.0f), 0.2f * std::max(keep, 0.0f),
                               1 - 0.8f * std::max(keep, 0.0f), 1}),
                        "vignette corner");
        }
    }
}

TEST_F(BuiltinPassesTest, DepthOfFieldBlursOutOfFocusDepthsOnly) {
    // Depth as the custom depth pass draws it, over a far plane of 20: the left half at 10 (in focus),
    // the right half at 20.
    Camera& camera = MakeCamera({0, 0, -10});
    camera.GetGameObject().SetTag("MainCamera");
    camera.farClipPlane = 20;
    RenderTexture& frame = Target(kSide, kSide, Stripes(2));
    RenderTexture& depth = Target(kSide, kSide, [](int x, int) { return Grey(x < kSide / 2 ? 0.5f : 1.0f); });
    Material& dof = Effect("DepthOfField", {"CoCCalculation", "DownsampleAndPrefilter", "BokehSmallKernel",
                                            "BokehMediumKernel", "BokehLargeKernel", "BokehVeryLargeKernel",
                                            "PostFilter", "Combine", "DebugOverlay"});
    // As the component sets them for focus 10, aperture 0.5, focal length 50 mm at 64 rows.
    const float f = 0.05f, film = 0.024f * kSide / 1080, maxCoC = std::min(0.05f, 6.0f / kSide);
    dof.SetFloat("_Distance", 10);
    dof.SetFloat("_LensCoeff", f * f / (0.5f * (10 - f) * film * 2));
    dof.SetFloat("_MaxCoC", maxCoC);
    dof.SetFloat("_RcpMaxCoC", 1 / maxCoC);
    dof.SetFloat("_RcpAspect", 1);
    dof.SetTexture("_SceneDepthTex", &depth);
    auto run = [&](float dampInv) {
        dof.SetFloat("_DoFDampInv", dampInv);
        RenderTexture& coc = Target(kSide, kSide);
        Graphics::Blit(&frame, &coc, &dof, 0);
        dof.SetTexture("_CoCTex", &coc);
        RenderTexture& a = Target(kSide / 2, kSide / 2);
        RenderTexture& b = Target(kSide / 2, kSide / 2);
        Graphics::Blit(&frame, &a, &dof, 1);
        Graphics::Blit(&a, &b, &dof, 2);
        Graphics::Blit(&b, &a, &dof, 6);
        dof.SetTexture("_DepthOfFieldTex", &a);
        RenderTexture& out = Target(kSide, kSide);
        Graphics::Blit(&frame, &out, &dof, 7);
        return &out;
    };
    const RenderTexture& out = *run(0);
    EXPECT_GT(Contrast(out, 32, 4, 24), 0.95f) << "in focus: the stripes stay";
    EXPECT_LT(Contrast(out, 32, 40, 60), 0.3f) << "out of focus: the stripes blur to grey";
    EXPECT_NEAR(out.Texel(50, 32).r, 0.5f, 0.15f);
    // Fully damped (the start of a fade-in) nothing is blurred yet.
    EXPECT_GT(Contrast(*run(1), 32, 40, 60), 0.95f);
}

TEST_F(BuiltinPassesTest, CustomDepthDrawsDistanceOverTheFarPlaneWhiteBeyond) {
    Camera& camera = MakeCamera({0, 0, -10}, Color::White());
    camera.farClipPlane = 40;
    auto cube = Cube(2);
    auto material = Unlit({1, 0, 0, 1});
    Place("cube", cube, material, {0, 0, 0}).localBounds = cube->bounds;
    auto depth = std::make_shared<Shader>();
    depth->SetName("Hidden/BrixShader/RenderDepthTexture");
    camera.RenderWithShader(depth.get(), "");
    // The front face lies 9 from the camera: 9 / 40.
    ExpectColor(ScreenAt(32, 32), Bytes(Grey(9.0f / 40)), "the cube's front face");
    ExpectColor(ScreenAt(2, 2), {255, 255, 255, 255}, "nothing there: white");
}

} // namespace
