/*
 * Tests the post-processing effects at three depths: blend values and models on their own,
 * components through the blits they issue, and finished pixels. The blit tests change a model in
 * the profile, advance a frame and read the size, pass and material values recorded for a shader
 * by name. Settings must therefore be in place before Frames is called. The PostFxFrameTest cases
 * render small scenes and compare contrast, single pixels or a golden image.
 */
#include "PostFxFixture.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/Mask.h"
#include "engine/ui/canvas/RectTransform.h"
#include "engine/ui/widgets/Image.h"
#include "render/postfx/BlendColor.h"
#include "render/postfx/BlendFloat.h"
#include "support/GoldenImage.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace PostProcessing;

class PostEffectsTest : public PostFxFixture {};

TEST(BlendValueTest, FloatsOvershootColoursStopAtTheirEnds) {
    struct Case {
        float factor, expectFloat;
        Engine::Color expectColor;
    };
    // The float runs from 0 to 10 without a clamp: factor 1.5 gives 15 and -1 gives -10. The
    // colour is held between its ends, so 1.5 gives the end colour and -1 the begin colour.
    const Case cases[] = {{0, 0, {0, 0, 0, 1}},
                          {0.5f, 5, {0.5f, 0.25f, 0, 1}},
                          {1.5f, 15, {1, 0.5f, 0, 1}},
                          {-1, -10, {0, 0, 0, 1}}};
    for (const Case& c : cases) {
        BlendFloat f(0);
        f.end = 10;
        f.Update(c.factor);
        EXPECT_FLOAT_EQ(f.cur, c.expectFloat);
        BlendColor col(Engine::Color{0, 0, 0, 1});
        col.end = {1, 0.5f, 0, 1};
        col.Update(c.factor);
        EXPECT_EQ(col.cur, c.expectColor);
    }
}

TEST(UserLutModelTest, ActiveForAStripOfSquareSlices) {
    struct Case {
        int w, h;
        float contribution;
        bool active;
    };
    // The height has to equal the whole part of the width's square root. 256 x 16 fits exactly;
    // 255 x 15 passes too, because the root of 255 is 15.97 and truncates to 15. A contribution of
    // 0 makes a fitting strip inactive.
    const Case cases[] = {{256, 16, 1, true},   {256, 17, 1, false}, {1024, 32, 1, true},
                          {1024, 32, 0, false}, {255, 15, 1, true},  {16, 4, 0.5f, true}};
    for (const Case& c : cases) {
        // The test owns the texture and hands the model a plain pointer, so it has to stay alive
        // until active() has been read.
        auto lut = std::make_shared<Engine::Texture2D>(c.w, c.h);
        UserLutModel m;
        m.set_enabled(true);
        m.settings().lut = lut.get();
        m.settings().contribution = c.contribution;
        EXPECT_EQ(m.active(), c.active) << c.w << " x " << c.h;
    }
    // Switched on but without a texture, the model is still inactive.
    UserLutModel none;
    none.set_enabled(true);
    EXPECT_FALSE(none.active());
}

TEST(UserLutModelTest, TheDefaultLutIsTheNeutralGrade) {
    Engine::Texture2D* lut = UserLutComponent::GetDefaultLut();
    // Repeated calls return the same texture, which lets other tests recognise the neutral grade
    // by comparing pointers.
    EXPECT_EQ(lut, UserLutComponent::GetDefaultLut());
    EXPECT_EQ(lut->Name(), "DefaultLut");
    // 32 slices of 32 x 32 texels stand side by side, hence 32 * 32 = 1024 across.
    EXPECT_EQ(lut->Width(), 1024);
    EXPECT_EQ(lut->Height(), 32);
    EXPECT_EQ(lut->Format(), Engine::TextureFormat::RGB24);
    EXPECT_FALSE(lut->MipChain());
    EXPECT_TRUE(lut->IsLinear());
    // Texel (32 b + r, g) holds (r, g, b) * 255 / 31, truncated.
    for (auto [r, g, b] : {std::array{0, 0, 0}, std::array{31, 31, 31}, std::array{5, 17, 30}}) {
        const Engine::Color c = lut->GetPixel(32 * b + r, g);
        // The division is done in integers, as the texture stores whole bytes. For (5, 17, 30) the
        // texel is (965, 17), and the expected bytes are 41, 139 and 246.
        EXPECT_NEAR(c.r * 255, r * 255 / 31, 0.01);
        EXPECT_NEAR(c.g * 255, g * 255 / 31, 0.01);
        EXPECT_NEAR(c.b * 255, b * 255 / 31, 0.01);
    }
}

TEST_F(PostEffectsTest, ATintTransitionShowsItsEndColourOnceMoreThenSwitchesOff) {
    ColorTintComponent& tint = *pp->GetEffectComponent<ColorTintComponent>();
    Profile().colorTint.settings().tintColor = {1, 0, 0, 1};
    // A model that is off may still hold an old colour, red here. Starting from it would make the
    // tint jump, so the blend begins at white.
    auto fromOff = tint.CreateBlendParams();
    EXPECT_EQ(fromOff->TintColor.begin, Engine::Color::White()); // the model is off

    Profile().colorTint.set_enabled(true);
    auto bp = tint.CreateBlendParams();
    EXPECT_EQ(bp->TintColor.begin, (Engine::Color{1, 0, 0, 1}));
    bp->TintColor.end = {0, 0, 1, 1};
    bp->AutoDisable = true;
    tint.StartBlending(bp);
    EXPECT_TRUE(bp->IsBlending);
    // The test plays the part of the fade's driver: it moves the blend to its end and then clears
    // IsBlending. The next frame still draws the end colour, and afterwards switches the model off
    // because AutoDisable is set.
    bp->Update(1);
    bp->IsBlending = false;
    Frames(1);
    EXPECT_EQ(BlitsThrough("UberShader").back().material.values.GetVector("_TintColor"),
              (Engine::Vector4{0, 0, 1, 1}));
    EXPECT_FALSE(Profile().colorTint.enabled());
    EXPECT_EQ(tint.blendParams, nullptr);
    Frames(1);
    EXPECT_TRUE(UberPasses().empty() || UberPasses()[0].empty());
}

TEST_F(PostEffectsTest, TheLutSwitchesToItsTargetAfterTheTransition) {
    UserLutComponent& c = *pp->GetEffectComponent<UserLutComponent>();
    auto fromTexture = std::make_shared<Engine::Texture2D>(256, 16);
    auto toTexture = std::make_shared<Engine::Texture2D>(256, 16);
    Engine::Texture2D& from = *fromTexture;
    Engine::Texture2D& to = *toTexture;
    Profile().userLut.settings().lut = &from;
    Profile().userLut.set_enabled(true);
    auto missing = c.CreateBlendParams();
    missing->LutTexture = nullptr;
    // Parameters without a target texture are refused, so no blend starts and the current LUT
    // stays.
    c.StartBlending(missing);
    EXPECT_EQ(c.blendParams, nullptr);

    auto bp = c.CreateBlendParams();
    bp->LutTexture = &to;
    c.StartBlending(bp);
    bp->Update(0.25f);
    Frames(1);
    // During the blend an extra pass mixes both LUTs into a texture of the same width. The model
    // keeps its source LUT until the end, so the settings do not show the blend's progress.
    const auto blend = BlitsThrough("LutBlend");
    ASSERT_EQ(blend.size(), 1u);
    EXPECT_EQ(blend[0].pass, -1);
    EXPECT_EQ(blend[0].destinationWidth, 256);
    EXPECT_FLOAT_EQ(blend[0].material.values.GetFloat("_BlendFactor"), 0.25f);
    EXPECT_EQ(Profile().userLut.settings().lut.Get(), &from);
    // The first three values derive from the LUT's size of 256 x 16: the two reciprocals and the
    // height less one, 15.
    EXPECT_EQ(BlitsThrough("UberShader")[0].material.values.GetVector("_UserLut_Params"),
              (Engine::Vector4{1.0f / 256, 1.0f / 16, 15, 1}));

    // With the blend over, the next frame drops the mixing pass, stores the target in the model
    // and gives it to the uber shader directly.
    bp->IsBlending = false;
    Frames(1);
    EXPECT_TRUE(BlitsThrough("LutBlend").empty());
    EXPECT_EQ(Profile().userLut.settings().lut.Get(), &to);
    EXPECT_EQ(BlitsThrough("UberShader")[0].material.values.GetTexture("_UserLut"), &to);
}

TEST_F(PostEffectsTest, BlurTexturesAreHalfTheCameraTruncated) {
    // Odd sizes show the rounding: 801 / 2 = 400.5 becomes 400, and 451 / 2 = 225.5 becomes 225.
    Engine::Screen::SetResolution(801, 451);
    Profile().radialBlur.set_enabled(true);
    Frames(1);
    auto blur = BlitsThrough("RadialBlur");
    ASSERT_EQ(blur.size(), 1u);
    EXPECT_EQ(blur[0].destinationWidth, 400);
    EXPECT_EQ(blur[0].destinationHeight, 225);
    EXPECT_EQ(blur[0].material.keywords, (std::vector<std::string>{"SEPARATE_PASS"}));
    EXPECT_EQ(blur[0].material.values.GetVector("_Blur_Params"), (Engine::Vector4{0.5f, 0.5f, 0.5f, 4}));
}

TEST_F(PostEffectsTest, BloomIterationsAndChainSizes) {
    struct Case {
        int w, h;
        float radius;
        std::vector<int> downWidths;
        float sampleScale;
    };
    // The chain length is the whole part of log2(height / 4) + radius - 8, but at least 1, and
    // _SampleScale is 0.5 plus the remainder. For 1080 and radius 4, log2(270) = 8.08 gives 4.08:
    // four halvings after the first 480-wide target, and a scale of 0.58. For 180 and radius 0,
    // log2(45) - 8 = -2.51 truncates to -2, so one halving is made and the scale comes out just
    // below 0.
    const Case cases[] = {
        {1920, 1080, 4, {480, 240, 120, 60, 30}, 0.5f + std::log2(270.0f) - 4 - 4},
        {640, 360, 4, {160, 80, 40}, 0.5f + std::log2(90.0f) - 4 - 2},
        {320, 180, 0, {80, 40}, 0.5f + std::log2(45.0f) - 8 - static_cast<int>(std::log2(45.0f) - 8)},
    };
    Profile().bloom.set_enabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        Engine::Screen::SetResolution(c.w, c.h);
        Profile().bloom.settings().ldr.radius = c.radius;
        Frames(1);
        std::vector<int> down;
        int ups = 0;
        for (const auto& b : BlitsThrough("Bloom")) {
            // Passes 0 and 1 write the shrinking chain, pass 2 the way back up.
            if (b.pass <= 1) {
                down.push_back(b.destinationWidth);
            } else if (b.pass == 2) {
                ++ups;
                // Each step up writes the size one level above the last. With 480, 240, 120, 60,
                // 30 the first goes to 60 and the fourth to 480. The smallest level is only read,
                // hence one step up fewer than there are levels.
                EXPECT_EQ(b.destinationWidth, down[down.size() - 1 - ups]);
            }
        }
        EXPECT_EQ(down, c.downWidths);
        EXPECT_EQ(ups, static_cast<int>(c.downWidths.size()) - 1);
        const auto uber = BlitsThrough("UberShader");
        ASSERT_EQ(uber.size(), 1u);
        // The uber shader gets the result at the size of the chain's first level, not at full
        // resolution.
        EXPECT_EQ(uber[0].material.values.GetTexture("_BloomTex")->Width(), c.downWidths[0]);
        EXPECT_NEAR(BlitsThrough("Bloom")[0].material.values.GetFloat("_SampleScale"), c.sampleScale, 1e-4);
        // The temporary textures must be back in the pool after the frame; one kept by a chain
        // would be missing again on the next frame.
        EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
    }
}

TEST_F(PostEffectsTest, TheDaySetDecidesActivityTheNightSetDraws) {
    Profile().bloom.set_enabled(true);
    // The two sets disagree on purpose. With the night profile in use, an ldr intensity of 0 still
    // suppresses bloom altogether; raised to 0.1 it lets bloom run, but the intensity drawn is the
    // 1 from ldrNight.
    Profile().bloom.settings().ldr.intensity = 0;
    Profile().bloom.settings().ldrNight.intensity = 1;
    pp->SetUseNightProfile(true);
    Frames(1);
    EXPECT_TRUE(BlitsThrough("Bloom").empty());
    Profile().bloom.settings().ldr.intensity = 0.1f;
    Frames(1);
    EXPECT_FLOAT_EQ(BlitsThrough("UberShader")[0].material.values.GetFloat("_Bloom_Intensity"), 1);
}

TEST_F(PostEffectsTest, GaussianWeightsAreRecomputedOnlyWhenThetaChanges) {
    BloomComponent& bloom = *pp->GetEffectComponent<BloomComponent>();
    Profile().bloom.set_enabled(true);
    auto& night = Profile().bloom.settings().ldr;
    night.useColorBloom = true;
    night.colorBloomThreshold = {0.25f, 0.5f, 1, 1};
    Frames(1);
    EXPECT_FLOAT_EQ(bloom.calcTheta, 2);
    // sampleWeight holds the centre and one side of a symmetric kernel. The six side weights count
    // twice, and the 13 taps have to add up to 1 or the blur would change the brightness.
    float sum = bloom.sampleWeight[0];
    for (int i = 1; i < 7; ++i) {
        sum += 2 * bloom.sampleWeight[i];
    }
    EXPECT_NEAR(sum, 1, 1e-6);
    // blurWeight merges neighbouring taps: entry 1 stands for taps 1 and 2 together.
    EXPECT_FLOAT_EQ(bloom.blurWeight[1], bloom.sampleWeight[1] + bloom.sampleWeight[2]);
    const auto passes = BlitsThrough("Bloom");
    // The colour bloom replaces the chain of halvings by three blits: the threshold pass, then
    // passes 3 and 4.
    ASSERT_EQ(passes.size(), 3u);
    EXPECT_EQ(passes[1].pass, 3);
    EXPECT_EQ(passes[2].pass, 4);
    EXPECT_EQ(passes[0].material.keywords, (std::vector<std::string>{"COLOR_THRESHOLD"}));
    // The shader receives the threshold inverted, 1 - value per channel: 0.25 becomes 0.75, 0.5
    // stays 0.5, and 1 becomes 0.
    EXPECT_EQ(passes[0].material.values.GetColor("_ColorBloomThreshold"), (Engine::Color{0.75f, 0.5f, 0, 0}));

    // Weights left alone while theta stands still, even if someone changed them.
    bloom.sampleWeight[0] = 42;
    Frames(1);
    EXPECT_FLOAT_EQ(bloom.sampleWeight[0], 42);
    // A new theta does trigger the recomputation. 0.005 yields the same weights as 0.01, so
    // smaller values are raised to 0.01, which keeps the Gaussian from dividing by almost nothing.
    // At that width nearly the whole weight is on the centre tap.
    night.colorBloomBlurTheta = 0.005f;
    Frames(1);
    auto forTiny = bloom.sampleWeight;
    bloom.CalcGaussianBlurParams(0.01f);
    EXPECT_EQ(forTiny, bloom.sampleWeight);
    EXPECT_NEAR(bloom.sampleWeight[0], 1, 1e-6);
}

TEST_F(PostEffectsTest, DepthOfFieldConstants) {
    DepthOfFieldComponent& dof = *pp->GetEffectComponent<DepthOfFieldComponent>();
    // The radius is 6 / height, capped at 0.05: 1080 gives 0.0056, while 100 would give 0.06 and
    // is cut.
    EXPECT_FLOAT_EQ(dof.CalculateMaxCoCRadius(1080), 6.0f / 1080);
    EXPECT_FLOAT_EQ(dof.CalculateMaxCoCRadius(100), 0.05f);
    DepthOfFieldModel::Settings s;
    // f = 0.05, s1 = 10: f^2 / (5.6 (10 - 0.05) 0.024 2).
    EXPECT_NEAR(DepthOfFieldComponent::LensCoeff(s, 1080), 0.0025 / (5.6 * 9.95 * 0.048), 1e-9);
    s.focusDistance = 0.01f; // at the focal length: kept finite
    EXPECT_TRUE(std::isfinite(DepthOfFieldComponent::LensCoeff(s, 1080)));

    Engine::SystemInfo::SetRenderTextureFormatSupported(Engine::RenderTextureFormat::RHalf, true);
    Profile().depthOfField.set_enabled(true);
    Frames(1);
    const auto passes = BlitsThrough("DepthOfField");
    ASSERT_EQ(passes.size(), 5u);
    EXPECT_EQ(passes[0].destinationWidth, 640);
    EXPECT_EQ(passes[1].destinationWidth, 320);
    // The order matters as well as the set, since later passes work on what earlier ones wrote.
    // The first runs at 640 and the second at half of that.
    EXPECT_EQ(
        (std::vector<int>{passes[0].pass, passes[1].pass, passes[2].pass, passes[3].pass, passes[4].pass}),
        (std::vector<int>{0, 1, 2, 6, 7}));
    EXPECT_FLOAT_EQ(passes[4].material.values.GetFloat("_RcpAspect"), 360.0f / 640);
    // Outside a fade the damping value is 0; the fades below move it between 0 and 1.
    EXPECT_FLOAT_EQ(passes[4].material.values.GetFloat("_DoFDampInv"), 0);
    EXPECT_EQ(passes[4].material.values.GetTexture("_SceneDepthTex")->Name(), "PostFxCamDepthRT");
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
}

TEST_F(PostEffectsTest, DepthOfFieldFades) {
    DepthOfFieldComponent& dof = *pp->GetEffectComponent<DepthOfFieldComponent>();
    DepthOfFieldModel& m = Profile().depthOfField;
    EXPECT_FALSE(m.enabled());
    dof.FadeInDoF(2, 2, 2, 0);
    EXPECT_FALSE(m.enabled());
    EXPECT_EQ(dof.transTweener, nullptr);

    dof.FadeInDoF(4, 2.8f, 40, 1);
    EXPECT_TRUE(m.enabled());
    // The value starts a fade-in at 1 and has dropped to 0 when the fade is over, as the check
    // after the 40 frames shows.
    EXPECT_FLOAT_EQ(dof.dofDampInv, 1);
    Frames(40);
    EXPECT_FLOAT_EQ(m.settings().focusDistance, 4);
    EXPECT_FLOAT_EQ(m.settings().focalLength, 40);
    EXPECT_FLOAT_EQ(dof.dofDampInv, 0);

    // A fade-out interrupted by a fade-in is completed first: the fade-in starts from the defaults.
    dof.FadeOutDoF(20, 8, 60, 1);
    Frames(5);
    // A fade-out moves the same value the other way, up from 0, so after five frames it is under
    // way but not finished.
    EXPECT_GT(dof.dofDampInv, 0);
    dof.FadeInDoF(3, 3, 30, 1);
    EXPECT_TRUE(m.enabled());
    EXPECT_FLOAT_EQ(dof.dofDampInv, 1);
    Frames(1);
    // One step into the new fade the distance lies strictly between the default 10 and the target
    // 3.
    EXPECT_LT(m.settings().focusDistance, 10.0f);
    EXPECT_GT(m.settings().focusDistance, 3.0f);

    // Switched off by other code, a fade-in gives up at its next step.
    m.set_enabled(false);
    Frames(1);
    // The tween looks at the model on each step, so the switch-off takes effect within a frame,
    // and the damping value is put back to 0 for the next use.
    EXPECT_EQ(dof.transTweener, nullptr);
    EXPECT_FLOAT_EQ(dof.dofDampInv, 0);
    dof.FadeOutDoF(1, 1, 1, 1); // on a switched-off model: nothing
    EXPECT_EQ(dof.transTweener, nullptr);
}

TEST_F(PostEffectsTest, DistortionDrawsItsLayerThroughItsOwnCamera) {
    Profile().distortion.set_enabled(true);
    Frames(1);
    Engine::GameObject* go = Engine::GameObject::Find("Cameras/MainCamera/__PostFX_Distortion_Cam");
    ASSERT_NE(go, nullptr);
    auto* distortionCam = go->GetComponent<Engine::Camera>();
    // The camera component stays disabled so that it is not rendered in turn with the scene's
    // cameras; the effect has it draw when the stack needs the texture.
    EXPECT_FALSE(distortionCam->IsEnabled());
    // The mask admits layer 16 alone, so ordinary scene objects do not reach the distortion
    // texture.
    EXPECT_EQ(distortionCam->cullingMask, 1 << 16);
    EXPECT_EQ(distortionCam->clearFlags, Engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(distortionCam->backgroundColor, Engine::Color::Black());
    const auto uber = BlitsThrough("UberShader");
    EXPECT_EQ(uber[0].material.keywords, (std::vector<std::string>{"DISTORTION"}));
    EXPECT_EQ(uber[0].material.values.GetTexture("_DistortionTex")->Width(), 320);

    Profile().distortion.set_enabled(false);
    // Switching the effect off also removes the camera object, so repeated toggling leaves no
    // children behind under the main camera.
    Frames(2);
    EXPECT_EQ(Engine::GameObject::Find("Cameras/MainCamera/__PostFX_Distortion_Cam"), nullptr);
}

TEST_F(PostEffectsTest, VignetteUniforms) {
    VignetteModel::Settings s;
    s.center = {0.25f, 0.75f};
    Profile().vignette.set_settings(s);
    Profile().vignette.set_enabled(true);
    Frames(1);
    const auto uber = BlitsThrough("UberShader");
    ASSERT_EQ(uber.size(), 1u);
    const auto& values = uber[0].material.values;
    EXPECT_EQ(values.GetVector("_Vignette_Center"), (Engine::Vector4{0.25f, 0.75f, 0, 0}));
    // The defaults 0.45 and 0.2 are scaled by 3 and 5 on the way to the shader, which sees 1.35
    // and 1.
    EXPECT_EQ(values.GetVector("_Vignette_Settings"), (Engine::Vector4{0.45f * 3, 0.2f * 5, 0, 0}));
    EXPECT_EQ(values.GetColor("_Vignette_Color"), (Engine::Color{0, 0, 0, 1}));
}

TEST_F(PostFxFrameTest, DepthOfFieldKeepsTheFocusedObjectSharpAndBlursTheFarOne) {
    // Stripes a texel wide on a cube 5 ahead, left of the centre, and on a larger one 18 ahead, right of it.
    auto stripes = std::make_shared<Engine::Texture2D>(8, 1, Engine::TextureFormat::RGBA32, false);
    for (int x = 0; x < 8; ++x) {
        stripes->SetPixel(x, 0, x % 2 == 0 ? Engine::Color::White() : Engine::Color::Black());
    }
    // Point filtering keeps the stripes' edges hard, so a loss of contrast comes from the effect
    // and not from texture sampling.
    stripes->filterMode = Engine::FilterMode::Point;
    stripes->wrapMode = Engine::TextureWrapMode::Repeat;
    // The front faces set the focus distances used below: a cube of side 2 centred at 6 begins at
    // 5, and one of side 12 centred at 24 begins at 18.
    auto nearCube = Cube(2), farCube = Cube(12);
    auto nearLook = Unlit(Engine::Color::White()), farLook = Unlit(Engine::Color::White());
    nearLook->SetMainTexture(stripes.get());
    farLook->SetMainTexture(stripes.get());
    // Repeating the texture twice gives 16 stripes over 12 units, 0.75 each against 0.25 on the
    // near cube. Seen from 18 and 5 away they are about equally wide on screen, so the same
    // contrast limits suit both.
    farLook->SetMainTextureScale({2, 1});
    Place("Near", nearCube, nearLook, {-1, 0, 6}).localBounds = nearCube->bounds;
    Place("Far", farCube, farLook, {6, 0, 24}).localBounds = farCube->bounds;
    Engine::Camera& cam = *stage->cam;
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    cam.farClipPlane = 30;

    // Without depth of field both are sharp.
    Frames(1);
    // The sharp frame is the baseline: it shows that the low contrasts measured later are the work
    // of the effect.
    EXPECT_GT(Contrast(32, 14, 29), 230) << "near cube";
    EXPECT_GT(Contrast(32, 38, 60), 230) << "far cube";

    // Focused at 5: the near cube stays sharp, the far one blurs.
    DepthOfFieldModel& dof = stage->pp->profile->depthOfField;
    DepthOfFieldModel::Settings s = dof.settings();
    s.focusDistance = 5;
    // The aperture is a divisor in LensCoeff, so 2 in place of the default 5.6 makes the blur 2.8
    // times as strong and the difference easy to measure.
    s.aperture = 2;
    dof.set_settings(s);
    dof.set_enabled(true);
    Frames(1);
    EXPECT_GT(Contrast(32, 14, 29), 230) << "near cube, in focus";
    EXPECT_LT(Contrast(32, 38, 60), 90) << "far cube, out of focus";

    // Focused at 18 it is the other way round.
    s.focusDistance = 18;
    // Only the focus distance differs from the last frame, so the swap of sharp and blurred cube
    // can have no other cause.
    dof.set_settings(s);
    Frames(1);
    EXPECT_LT(Contrast(32, 14, 29), 90) << "near cube, out of focus";
    EXPECT_GT(Contrast(32, 38, 60), 230) << "far cube, in focus";
}

// Canvases of the stack's camera draw into its separate colour target with its depth texture's stencil, so
// their masks clip.
TEST_F(PostFxFrameTest, ACanvasMaskClipsItsChildInThePostProcessedFrame) {
    Engine::Camera& cam = *stage->cam;
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    Engine::GameObject& canvasGo = Engine::GameObject::Create("Canvas");
    auto& canvas = canvasGo.AddComponent<Engine::Canvas>();
    canvas.renderMode = Engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    canvas.planeDistance = 10;
    auto image = [](std::string_view name, Engine::Transform& parent, float side, Engine::Color color) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&parent, false);
        Engine::RectTransform::Of(go).SetSizeDelta({side, side});
        auto& img = go.AddComponent<Engine::Image>();
        img.SetColor(color);
        return &img;
    };
    Engine::Image* mask = image("Mask", canvasGo.GetTransform(), 20, Engine::Color::White());
    // The mask's own white image is hidden but still defines the clipping area, so white pixels
    // cannot be mistaken for the child.
    mask->GetGameObject().AddComponent<Engine::Mask>().SetShowMaskGraphic(false);
    // At 60 the child overhangs the mask of 20 on each side, which leaves something to clip.
    image("Child", mask->GetTransform(), 60, {0, 1, 0, 1});
    Frames(2);
    const auto renders = Engine::RenderLog::RendersOf("MainCamera", Engine::Time::FrameCount());
    ASSERT_EQ(renders.size(), 1u);
    ASSERT_NE(renders[0]->target.Get(), nullptr);
    EXPECT_EQ(renders[0]->target->Name(), "PostFxCamRT") << "the camera draws into the stack's colour target";
    // Centred on 32, the mask covers 22 to 42 and the child 2 to 62. (23, 40) is just inside the
    // mask; 18 and 50 are outside it but within the child, so black there means clipped, not that
    // the child has ended.
    ExpectColor(ScreenAt(32, 32), {0, 255, 0, 255}, "the child inside the mask");
    ExpectColor(ScreenAt(23, 40), {0, 255, 0, 255}, "the child at the mask's edge");
    ExpectColor(ScreenAt(18, 32), {0, 0, 0, 255}, "the child clipped left of the mask");
    ExpectColor(ScreenAt(32, 50), {0, 0, 0, 255}, "the child clipped above the mask");
}

// A striped cube through the stack with a colour tint.
TEST_F(PostFxFrameTest, GoldenTintedFrame) {
    auto stripes = std::make_shared<Engine::Texture2D>(4, 1, Engine::TextureFormat::RGBA32, false);
    for (int x = 0; x < 4; ++x) {
        // The second stripe and the tint below differ in each channel, so swapped or dropped
        // channels would change the image.
        stripes->SetPixel(x, 0, x % 2 == 0 ? Engine::Color::White() : Engine::Color{0.1f, 0.3f, 0.6f, 1});
    }
    stripes->filterMode = Engine::FilterMode::Point;
    auto cube = Cube(2);
    auto look = Unlit(Engine::Color::White());
    look->SetMainTexture(stripes.get());
    Engine::MeshRenderer& r = Place("Cube", cube, look, {0, 0, 5});
    r.localBounds = cube->bounds;
    // Turned about two axes, the cube shows more than its front face, which puts slanted edges and
    // stripes in the image.
    r.GetTransform().SetEulerAngles({20, 30, 0});
    Engine::Camera& cam = *stage->cam;
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.1f, 0.1f, 0.1f, 1};
    stage->pp->profile->colorTint.settings().tintColor = {1, 0.8f, 0.6f, 1};
    stage->pp->profile->colorTint.set_enabled(true);
    Frames(2);
    EXPECT_TRUE(GoldenImage::ScreenMatches("render/postfx/fixtures/golden/tinted-frame.png", {4, 8}));
}

} // namespace
