/*
 * Exercises the scene configuration component at two levels. Tests on the plain engine fixture
 * build it by hand and watch the static RenderSettings that it writes, either through a direct
 * apply or through its hook on the active scene. Tests on the world fixture clone prefabs from
 * bundles and read back what the loader filled in: post-processing profiles, a day and night
 * profile, character lighting, cloud settings and a cutscene shot's own profile. Damaged entries
 * must leave a null or missing value plus a log message, and a clone must own equal but separate
 * records while sharing the assets they name.
 */
#include "world/SceneConfig.h"

#include "engine/assets/Template.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "kits/cutscene/CutsceneShot.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "world/Weather/ScreenSpaceCloudShadow.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using BrixFramework::SceneCharLighting;
using BrixFramework::SceneConfig;
using Engine::RenderSettings;

// Builds configurations by hand in a scene named Main, with no bundle or prefab behind them, so a
// field not set by a test holds its default.
class SceneConfigTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Loaded as the single scene before a test creates objects, so a SceneConfig made
        // afterwards belongs to it; the hook test depends on that ownership.
        main = &Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    }
    Engine::Scene* main = nullptr;
};

// Applies one configuration three times: without lighting, with a light path that resolves, and
// with one that does not.
TEST_F(SceneConfigTest, CharacterLightingSetsTheMainLightAndTheTrilightAmbient) {
    Engine::GameObject& sun = Engine::GameObject::Create("Sun");
    auto& light = sun.AddComponent<Engine::Light>();
    auto& config = Engine::GameObject::Create("SceneConfig").AddComponent<SceneConfig>();
    config.ApplyCharLighting();
    // With charLighting null the call must leave the render settings as they were, so the ambient
    // mode is still Skybox here.
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Skybox) << "nothing without lighting";
    config.charLighting = std::make_shared<SceneCharLighting>();
    config.charLighting->mainLightPath = "/Sun";
    config.charLighting->mainLightIntensity = 0.6f;
    config.ApplyCharLighting();
    EXPECT_FLOAT_EQ(light.intensity, 0.6f);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Trilight);
    // Neither colour is set by the test, so these numbers are the defaults of SceneCharLighting
    // and change with them.
    EXPECT_EQ(RenderSettings::ambientSkyColor, (Engine::Color{0.905f, 0.956f, 1, 1}));
    EXPECT_EQ(RenderSettings::ambientGroundColor, (Engine::Color{0.447f, 0.447f, 0.447f, 1}));
    // A path that finds no light may skip only the light. The new equator colour still has to
    // arrive, which shows that the ambient part does not depend on the lookup.
    config.charLighting->mainLightPath = "/Missing";
    config.charLighting->ambientEquatorColor = {0.1f, 0.2f, 0.3f, 1};
    config.ApplyCharLighting();
    EXPECT_EQ(RenderSettings::ambientEquatorColor, (Engine::Color{0.1f, 0.2f, 0.3f, 1})) << "still applied";
}

TEST_F(SceneConfigTest, AHookedConfigurationAppliesOnceItsSceneBecomesActive) {
    auto& config = Engine::GameObject::Create("SceneConfig").AddComponent<SceneConfig>();
    config.charLighting = std::make_shared<SceneCharLighting>();
    // Created after the configuration, which therefore stays in Main and has to wait while this
    // scene is the active one.
    Engine::Scene& other = Engine::SceneManager::CreateScene("Other");
    Engine::SceneManager::SetActiveScene(other);
    config.HookSceneChanged();
    // A second hook must not register a second handler: one left behind after the first apply
    // would overwrite the Flat marker set below.
    config.HookSceneChanged(); // once
    Engine::SceneManager::SetActiveScene(other);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Skybox) << "not its scene";
    Engine::SceneManager::SetActiveScene(*main);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Trilight);
    // Flat is neither the starting mode nor the one the configuration writes, so it serves as a
    // marker: had the handler stayed hooked, returning to Main would turn it into Trilight again.
    RenderSettings::ambientMode = Engine::AmbientMode::Flat;
    Engine::SceneManager::SetActiveScene(other);
    Engine::SceneManager::SetActiveScene(*main);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Flat) << "unhooked after applying";
}

} // namespace

namespace {

using PostProcessing::PostProcessingProfile;

// Loads configurations through cloned prefabs, so these tests cover the path from stored data to
// component fields.
class SceneConfigTemplateTest : public WorldFixture {};

TEST_F(SceneConfigTemplateTest, NamedPostProcessingProfilesComeFromTheTemplateAndCopyWithIt) {
    // Capturing starts before the clone, because the warning is logged while the template is being
    // read.
    LogCapture log;
    Engine::GameObject* go = CloneTemplate("Scenes/Config/SceneConfig.prefab");
    ASSERT_NE(go, nullptr);
    auto* config = go->GetComponent<SceneConfig>();
    ASSERT_NE(config, nullptr);
    // Stops the test on a wrong size, since index 1 is read just below.
    ASSERT_EQ(config->PostFxProfiles.size(), 2u) << "the damaged entry is left out";
    // Null has two causes here: Broken has no entry at all, whereas Plain keeps its entry and name
    // but carries no profile.
    EXPECT_EQ(config->GetPostFxProfile("Broken"), nullptr);
    EXPECT_EQ(config->PostFxProfiles[1].name, "Plain");
    EXPECT_EQ(config->GetPostFxProfile("Plain"), nullptr);
    bool warned = false;
    for (const auto& entry : log.Take()) {
        warned |=
            entry.type == Engine::LogType::Warning && entry.message.starts_with("SceneConfig.PostFxProfiles");
    }
    EXPECT_TRUE(warned);

    std::shared_ptr<PostProcessingProfile> battle = config->GetPostFxProfile("Battle");
    ASSERT_NE(battle, nullptr);
    EXPECT_TRUE(battle->bloom.enabled());
    EXPECT_FLOAT_EQ(battle->bloom.settings().ldr.intensity, 2);
    EXPECT_EQ(battle->bloom.settings().ldr.colorBloomThreshold, (Engine::Color{1, 0, 0, 1}));
    // The prefab does not give this value, so the model's own default must survive next to the
    // intensity and colour that were read.
    EXPECT_FLOAT_EQ(battle->bloom.settings().ldr.threshold, 1.1f) << "left out: the default";
    EXPECT_FLOAT_EQ(battle->bloom.settings().ldrNight.intensity, 0.5f);
    EXPECT_TRUE(battle->colorTint.enabled());
    EXPECT_TRUE(battle->colorTint.excludeActors());
    EXPECT_EQ(battle->colorTint.settings().tintColor, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // A disabled effect still has its settings read: kernel size, aperture and focus distance are
    // filled in although the effect is off.
    EXPECT_FALSE(battle->depthOfField.enabled());
    EXPECT_EQ(battle->depthOfField.settings().kernelSize,
              PostProcessing::DepthOfFieldModel::KernelSize::Large);
    EXPECT_FLOAT_EQ(battle->depthOfField.settings().aperture, 2.8f);
    EXPECT_FLOAT_EQ(battle->depthOfField.settings().focusDistance, 10);
    EXPECT_EQ(battle->tiltShiftBlur.settings().blurMode,
              PostProcessing::TiltShiftBlurModel::BlurMode::IrisMode);
    // The lookup texture is a reference to an asset, so it is checked for null before its width is
    // read.
    ASSERT_NE(battle->userLut.settings().lut.Get(), nullptr);
    EXPECT_EQ(battle->userLut.settings().lut->Width(), 16);
    EXPECT_EQ(battle->vignette.settings().center, (Engine::Vector2{0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(battle->vignette.settings().intensity, 0.45f);
    EXPECT_FALSE(battle->radialBlur.enabled());

    // A copy of the configuration holds equal profiles of its own.
    auto* copy = Engine::Template::Instantiate(*go).GetComponent<SceneConfig>();
    ASSERT_NE(copy, nullptr);
    std::shared_ptr<PostProcessingProfile> copied = copy->GetPostFxProfile("Battle");
    ASSERT_NE(copied, nullptr);
    // Different pointers with equal JSON mean a deep copy; comparing the serialised form covers
    // the fields without naming each one.
    EXPECT_NE(copied, battle);
    EXPECT_EQ(copied->ToJson(Engine::ObjectReferenceMap{}), battle->ToJson(Engine::ObjectReferenceMap{}));
    // The texture is the exception to the deep copy: both profiles must point to the same loaded
    // asset.
    EXPECT_EQ(copied->userLut.settings().lut.Get(), battle->userLut.settings().lut.Get());
    // Writing 3 through the copy while the source still reads 2 proves that the nested settings
    // are not shared either.
    copied->bloom.settings().ldr.intensity = 3;
    EXPECT_FLOAT_EQ(battle->bloom.settings().ldr.intensity, 2);
}

// Follows references out of the prefab into data assets, and from the profile on to a material in
// another bundle.
TEST_F(SceneConfigTemplateTest, DayNightProfileAndCharacterLightingComeFromDataAssetsAndCopyWithIt) {
    Engine::GameObject* go = CloneTemplate("Scenes/Config/Lit.prefab");
    ASSERT_NE(go, nullptr);
    auto* config = go->GetComponent<SceneConfig>();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->DayNightProfile, nullptr);
    const BrixFramework::TimePeriod& sunRise = config->DayNightProfile->SunRise;
    ASSERT_NE(sunRise.Skybox.Get(), nullptr) << "the material's bundle loads with the profile's";
    EXPECT_EQ(sunRise.Skybox->Name(), "Rain.mat");
    EXPECT_FLOAT_EQ(sunRise.SkyboxExposure, 1.5f);
    EXPECT_EQ(sunRise.SkyboxTintColor, (Engine::Color{0.5f, 0.5f, 0.5f, 0.5f})) << "left out: the default";
    EXPECT_EQ(sunRise.TintColor, (Engine::Color{1, 0.8f, 0.6f, 1}));
    EXPECT_FLOAT_EQ(sunRise.FogFactor, 2);
    // Loaded values pass through the same limits as edited ones, so a fog factor under 1 comes out
    // as exactly 1.
    EXPECT_FLOAT_EQ(config->DayNightProfile->HighNoon.FogFactor, 1) << "checked as an edit: at least 1";
    EXPECT_EQ(config->DayNightProfile->SunSet.Skybox.Get(), nullptr);
    const BrixFramework::TimePeriod& night = config->DayNightProfile->MidNight;
    EXPECT_TRUE(night.ForceFogParam);
    EXPECT_EQ(night.FogMode, Engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(night.FogEndDist, 51) << "kept above the start";
    EXPECT_FLOAT_EQ(night.FogDensity, 0.001f);
    // Correcting values during the load must not mark the profile as changed.
    EXPECT_FALSE(config->DayNightProfile->IsDirty());
    ASSERT_NE(config->charLighting, nullptr);
    EXPECT_EQ(config->charLighting->mainLightPath, "/Sun");
    EXPECT_FLOAT_EQ(config->charLighting->mainLightIntensity, 2.5f);
    EXPECT_EQ(config->charLighting->ambientSkyColor, (Engine::Color{0.1f, 0.2f, 0.3f, 1}));
    // Compared with a freshly made record, not with a literal, so the check follows the default if
    // it changes.
    EXPECT_EQ(config->charLighting->ambientGroundColor, SceneCharLighting{}.ambientGroundColor);

    // The cloud component sits on a child named Clouds, not on the object that holds the
    // configuration.
    auto* clouds = go->GetTransform().Find("Clouds")->GetGameObject().GetComponent<ScreenSpaceCloudShadow>();
    ASSERT_NE(clouds, nullptr);
    ASSERT_NE(clouds->cloudTexture.Get(), nullptr);
    EXPECT_EQ(clouds->cloudTexture->Width(), 16);
    EXPECT_EQ(clouds->cloudTiling, (Engine::Vector2{3, 4}));
    EXPECT_EQ(clouds->cloudWindSpeed, (Engine::Vector2{0.5f, -0.25f}));
    EXPECT_EQ(clouds->shadowColor, (Engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));

    // A copy holds equal records of its own, naming the same skybox.
    auto* copy = Engine::Template::Instantiate(*go).GetComponent<SceneConfig>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->DayNightProfile, nullptr);
    // The profile record is duplicated, but the skybox material it names stays one shared asset.
    EXPECT_NE(copy->DayNightProfile, config->DayNightProfile);
    EXPECT_EQ(copy->DayNightProfile->SunRise.Skybox.Get(), sunRise.Skybox.Get());
    EXPECT_EQ(copy->DayNightProfile->ToJson(Engine::ObjectReferenceMap{}),
              config->DayNightProfile->ToJson(Engine::ObjectReferenceMap{}));
    ASSERT_NE(copy->charLighting, nullptr);
    EXPECT_EQ(copy->charLighting->ToJson(), config->charLighting->ToJson());
}

// Gives both record fields unusable data; the clone must still succeed, with each field left null.
TEST_F(SceneConfigTemplateTest, RecordsOfTheWrongTypeOrDamagedAreLeftOutWithAWarning) {
    LogCapture log;
    Engine::GameObject* go = CloneTemplate("Scenes/Config/Mislabelled.prefab");
    ASSERT_NE(go, nullptr);
    auto* config = go->GetComponent<SceneConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->DayNightProfile, nullptr);
    EXPECT_EQ(config->charLighting, nullptr);
    int warnings = 0;
    for (const auto& entry : log.Take()) {
        // Each matching entry adds one, so the total of 2 also fails when a field is reported
        // twice or an unrelated record is blamed under these names.
        warnings += entry.type == Engine::LogType::Warning &&
                    (entry.message.starts_with("SceneConfig.DayNightProfile") ||
                     entry.message.starts_with("SceneConfig.charLighting"));
    }
    EXPECT_EQ(warnings, 2);
}

// Checks two shots of one prefab: one with a readable profile, and one whose damaged profile must
// become null without stopping the clone.
TEST_F(SceneConfigTemplateTest, ACutsceneShotsOwnProfileComesFromTheTemplate) {
    LogCapture log;
    Engine::GameObject* go = CloneTemplate("Movie/Tinted.prefab");
    ASSERT_NE(go, nullptr);
    auto* shot =
        go->GetTransform().Find("Shot")->GetGameObject().GetComponent<Kits::Cutscene::CutsceneShot>();
    ASSERT_NE(shot, nullptr);
    // The field is held under another static type. The cast gives null both for an empty field and
    // for a different type, so the assertion below covers both cases.
    auto profile = std::dynamic_pointer_cast<PostProcessingProfile>(shot->ppProfile);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->colorTint.enabled());
    EXPECT_EQ(profile->colorTint.settings().tintColor, (Engine::Color{1, 0.8f, 0.6f, 1}));
    EXPECT_FALSE(profile->bloom.enabled());
    auto* damaged =
        go->GetTransform().Find("Damaged")->GetGameObject().GetComponent<Kits::Cutscene::CutsceneShot>();
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->ppProfile, nullptr) << "left out, the shot inherits the game camera's";
    bool warned = false;
    for (const auto& entry : log.Take()) {
        // Accepts the message at whatever log level it has, unlike the configuration tests above,
        // which also require a warning.
        warned |= entry.message.starts_with("CutsceneShot.ppProfile");
    }
    EXPECT_TRUE(warned);
}

} // namespace
