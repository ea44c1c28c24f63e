/*
 * Calls the static functions of the facade and checks what they leave in the profile's models and
 * in the components' blendParams. Starts and stops of the tint and the blurs act at once, while
 * fades and LUT loads need frames to pass, which Run supplies. A finished fade shows in the
 * model's settings and in blendParams being null again. The last test reaches the facade from Lua
 * instead of C++.
 */
#include "render/postfx/ImageEffectManager.h"

#include "PostFxFixture.h"
#include "support/BoundLuaState.h"
#include "support/ServicesFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace PostProcessing;
using LuaFacade::ImageEffectManager;
using Config = ImageEffectManager::FadeConfig;

// The facade on the stage, with a 16 x 4 LUT packed under "Textures/".
class ImageEffectManagerTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // copy_file does not create missing parent directories, so the folder has to exist first.
        std::filesystem::create_directories(source / "Textures");
        std::filesystem::copy_file(std::filesystem::path(SALTMARCH_TEST_DIR) /
                                       "render/postfx/fixtures/Lut16.png",
                                   source / "Textures/Lut16.png");
    }
    void SetUp() override {
        ServicesFixture::SetUp();
        // The stage is held in an optional so that it is built here, after the services are up,
        // and not with the fixture object.
        stage.emplace();
    }
    void TearDown() override {
        // Torn down in reverse order of creation: the Lua state, the stage, then the services.
        // Left to the destructor, both members would outlive the services' TearDown. Resetting lua
        // is harmless in tests that did not create it.
        lua.reset();
        stage.reset();
        ServicesFixture::TearDown();
    }
    PostProcessingBehaviour& B() { return *stage->pp; }
    PostProcessingProfile& Profile() { return *B().profile; }
    static void Run(int frames) { Frames(frames); }

    std::optional<PostFxStage> stage;
    std::optional<BoundLuaState> lua;
};

TEST_F(ImageEffectManagerTest, TintStartFadeInFadeOutAndStop) {
    ColorTintModel& tint = Profile().colorTint;
    ImageEffectManager::startTintColor({1, 0, 0, 1}, true);
    EXPECT_TRUE(tint.enabled());
    EXPECT_TRUE(tint.excludeActors());
    EXPECT_EQ(tint.settings().tintColor, (Engine::Color{1, 0, 0, 1}));
    ImageEffectManager::stopTintColor();
    EXPECT_FALSE(tint.enabled());
    EXPECT_FALSE(tint.excludeActors());

    // A fade-out of an inactive tint writes only the exclusion flag.
    ImageEffectManager::fadeOutTintColor(1, true);
    EXPECT_FALSE(tint.enabled());
    EXPECT_TRUE(tint.excludeActors());
    EXPECT_EQ(B().GetEffectComponent<ColorTintComponent>()->blendParams, nullptr);

    // From white (the model was off) to blue over half a second.
    ImageEffectManager::fadeInTintColor({0, 0, 1, 1}, 0.5f, false);
    EXPECT_TRUE(tint.enabled());
    // Six frames end inside the half-second fade, so red is strictly between white's 1 and blue's
    // 0; the twelve that follow run past its end.
    Run(6);
    const Engine::Color mid = tint.settings().tintColor;
    EXPECT_LT(mid.r, 1);
    EXPECT_GT(mid.r, 0);
    Run(12);
    EXPECT_EQ(tint.settings().tintColor, (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(B().GetEffectComponent<ColorTintComponent>()->blendParams, nullptr);

    ImageEffectManager::fadeOutTintColor(0.5f, false);
    Run(20);
    EXPECT_FALSE(tint.enabled());
    // The colour ends at white, the neutral tint, which is also where a fade-in of a switched-off
    // model begins.
    EXPECT_EQ(tint.settings().tintColor, Engine::Color::White());
}

TEST_F(ImageEffectManagerTest, RadialBlurFadesFromZeroStrengthWhenItWasOff) {
    RadialBlurModel& blur = Profile().radialBlur;
    // Set while the model is off, to tell two kinds of start apart: the strength begins at 0, but
    // the centre begins at the 0.3 already in the settings.
    blur.settings().blurCenterU = 0.3f;
    Config config;
    config.values["BlurStrength"] = 2;
    ImageEffectManager::fadeInRadialBlur(config, 1, false);
    auto& bp = *B().GetEffectComponent<RadialBlurComponent>()->blendParams;
    EXPECT_FLOAT_EQ(bp.BlurStrength.begin, 0);
    EXPECT_FLOAT_EQ(bp.BlurStrength.end, 2);
    EXPECT_FLOAT_EQ(bp.BlurCenterU.begin, 0.3f);
    // SampleDist is not in the config, so the fade has no new target for it and ends at the
    // model's 0.5. BlurCenterU likewise is still 0.3 after the fade.
    EXPECT_FLOAT_EQ(bp.SampleDist.end, 0.5f);
    Run(40);
    EXPECT_TRUE(blur.enabled());
    EXPECT_FLOAT_EQ(blur.settings().blurStrength, 2);
    EXPECT_FLOAT_EQ(blur.settings().blurCenterU, 0.3f);

    ImageEffectManager::fadeOutRadialBlur(0.5f, false);
    Run(20);
    EXPECT_FALSE(blur.enabled());
    EXPECT_FLOAT_EQ(blur.settings().blurStrength, 0);

    ImageEffectManager::startRadialBlur(3, 0.7f, 0.1f, 0.2f, true);
    EXPECT_TRUE(blur.enabled());
    EXPECT_FLOAT_EQ(blur.settings().sampleDist, 0.7f);
    ImageEffectManager::stopRadialBlur();
    EXPECT_FALSE(blur.enabled());
}

TEST_F(ImageEffectManagerTest, TiltShiftFadesFromZeroArea) {
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityHigh);
    Config config;
    config.values["BlurArea"] = 3;
    ImageEffectManager::fadeInTiltShift(config, 0.5f, false);
    auto& bp = *B().GetEffectComponent<TiltShiftBlurComponent>()->blendParams;
    EXPECT_FLOAT_EQ(bp.BlurArea.begin, 0);
    // Only the area is forced to begin at zero; the blur size begins at the model's 5.
    EXPECT_FLOAT_EQ(bp.MaxBlurSize.begin, 5);
    Run(20);
    EXPECT_FLOAT_EQ(Profile().tiltShiftBlur.settings().blurArea, 3);
    ImageEffectManager::stopTiltShift();
    EXPECT_FALSE(Profile().tiltShiftBlur.enabled());
    ImageEffectManager::startTiltShift(2, 4, false);
    EXPECT_FLOAT_EQ(Profile().tiltShiftBlur.settings().maxBlurSize, 4);
}

TEST_F(ImageEffectManagerTest, LutStartAndFadesThroughTheLoader) {
    UserLutModel& lut = Profile().userLut;
    Config none;
    ImageEffectManager::fadeInLUT(none, 1, false); // no "LutTexture": nothing at all
    EXPECT_FALSE(lut.enabled());

    // A stop before the load completes: the load switches the model on again.
    ImageEffectManager::startLUT("Textures/Lut16.png", false);
    ImageEffectManager::stopLUT();
    // The texture arrives some frames after startLUT. stopLUT does not cancel the pending load, so
    // the model ends up on with the 16-texel-wide texture.
    Run(10);
    ASSERT_NE(lut.settings().lut.Get(), nullptr);
    EXPECT_EQ(lut.settings().lut->Width(), 16);
    EXPECT_TRUE(lut.enabled());
    EXPECT_TRUE(lut.active());

    // A fade-out blends towards the neutral grade and switches the model off at its end.
    ImageEffectManager::fadeOutLUT(0.2f, false);
    auto* c = B().GetEffectComponent<UserLutComponent>();
    ASSERT_NE(c->blendParams, nullptr);
    EXPECT_EQ(c->blendParams->LutTexture.Get(), UserLutComponent::GetDefaultLut());
    // Ten frames outlast the 0.2 s fade. Until it ends the model stays on, and only then does it
    // take the neutral LUT as its own.
    Run(10);
    EXPECT_FALSE(lut.enabled());
    EXPECT_EQ(lut.settings().lut.Get(), UserLutComponent::GetDefaultLut());

    // A fade-in of an inactive LUT starts from the neutral grade.
    Config config;
    config.LutTexture = "Textures/Lut16.png";
    ImageEffectManager::fadeInLUT(config, 0.2f, true);
    EXPECT_TRUE(lut.excludeActors());
    // The path has to be loaded before the blend can run, hence two rounds of frames: the model is
    // on after the first, and after the second the blend is over and the loaded texture is in the
    // settings.
    Run(10);
    EXPECT_TRUE(lut.enabled());
    Run(10);
    EXPECT_EQ(lut.settings().lut->Width(), 16);
    EXPECT_EQ(c->blendParams, nullptr);
}

TEST_F(ImageEffectManagerTest, DepthOfFieldThroughItsOwnFades) {
    Engine::SystemInfo::SetRenderTextureFormatSupported(Engine::RenderTextureFormat::RHalf, true);
    // A duration of 0 starts no fade and leaves the model off.
    ImageEffectManager::fadeInDoF(3, 2, 40, 0); // nothing, though hinted
    EXPECT_FALSE(Profile().depthOfField.enabled());
    ImageEffectManager::fadeInDoF(3, 2, 40, 0.5f);
    EXPECT_TRUE(Profile().depthOfField.enabled());
    Run(20);
    EXPECT_FLOAT_EQ(Profile().depthOfField.settings().focusDistance, 3);
    ImageEffectManager::fadeOutDoF(10, 5.6f, 50, 0.5f);
    // Stopping in the middle of a fade-out switches the model off at once and also drops the
    // tween, so no later step can write to the settings.
    ImageEffectManager::stopDoF();
    EXPECT_FALSE(Profile().depthOfField.enabled());
    EXPECT_EQ(B().GetEffectComponent<DepthOfFieldComponent>()->transTweener, nullptr);
}

TEST_F(ImageEffectManagerTest, ScriptsPassConfigurationTables) {
    lua.emplace(
        std::vector<std::filesystem::path>{std::filesystem::path(SALTMARCH_TEST_DIR) / "render/postfx/lua"});
    // The table is built in the Lua module; the 2.5, 0.25 and exclusion flag expected below come
    // from there. "ok" only says that the call returned, and the effects are read after the
    // frames.
    EXPECT_EQ(lua->Lua("return require('FacadeCases').RadialConfig()"), "ok");
    EXPECT_EQ(lua->Lua("return require('FacadeCases').LutWithoutPath()"), "ok");
    Run(40);
    EXPECT_FLOAT_EQ(Profile().radialBlur.settings().blurStrength, 2.5f);
    EXPECT_FLOAT_EQ(Profile().radialBlur.settings().blurCenterV, 0.25f);
    EXPECT_TRUE(Profile().radialBlur.excludeActors());
    EXPECT_TRUE(Profile().userLut.enabled()); // switched on, with its previous (default) LUT
    EXPECT_EQ(Profile().userLut.settings().lut.Get(), UserLutComponent::GetDefaultLut());
}

} // namespace
