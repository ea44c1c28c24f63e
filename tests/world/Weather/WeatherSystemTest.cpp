/*
 * Runs the weather system against a cloned resource prefab and follows its effects over stepped
 * frames. A switch stops the old kind, whose effect fades out and hides after a delay, and starts
 * the new one, while wind, sound and brightness move to their targets. Many tests therefore check
 * a value right after the switch, in mid-fade and after the end, at about 30 frames a second. Init
 * makes the kinds again from the resource and the current settings, so anything a test adds or
 * changes there must come before it.
 */
#include "world/Weather/WeatherSystem.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/Shader.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavFieldRegistration.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsFieldRegistration.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/postfx/ColorTintComponent.h"
#include "render/postfx/PostFxFixture.h"
#include "world/Weather/BrightnessManager.h"
#include "world/Weather/FXWeather.h"
#include "world/Weather/ParticleSystemFader.h"
#include "world/Weather/ScreenSpaceCloudShadow.h"
#include "world/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using BrixFramework::Weather::FXWeather;
using BrixFramework::Weather::WeatherSystem;

// Starts each test with the system created, no kind running and a snow sound attached; the system
// and its resource are static and have to be taken down again.
class WeatherSystemTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Shader globals outlive a single test, so the wind is cleared to tell a fresh write from
        // a leftover.
        Engine::Shader::SetGlobalVector("_WindParams", {0, 0, 0, 0});
        WeatherSystem::InitWeatherSystem();
        system = WeatherSystem::Instance();
        ASSERT_NE(system, nullptr);
        ASSERT_NE(WeatherSystem::weatherResObj.Get(), nullptr);
        snow = &WeatherSystem::weatherResObj->GetTransform().Find("SnowEffect")->GetGameObject();
        // A snow sound at 0.8, recorded by kinds made again.
        sound = &snow->AddComponent<Engine::AudioSource>();
        sound->SetVolume(0.8f);
        // The kinds made by InitWeatherSystem predate the sound, so they are made again to pick up
        // 0.8 as the volume to fade to.
        system->Init();
    }
    void TearDown() override {
        // Destroyed before the base teardown, because the clone hangs under the game root.
        WeatherSystem::DestroyWeatherSystem();
        WorldFixture::TearDown();
    }
    static Engine::Vector4 Wind() { return Engine::Shader::GetGlobalVector("_WindParams"); }
    // Looked up on each call because Init replaces the kinds and a stored reference would go
    // stale. The unchecked cast relies on the snowy kind being an FXWeather.
    FXWeather& Snow() const {
        return static_cast<FXWeather&>(*system->Kind(WeatherSystem::WEATHER_TYPE_SNOWY));
    }

    WeatherSystem* system = nullptr;
    Engine::GameObject* snow = nullptr;
    Engine::AudioSource* sound = nullptr;
};

TEST_F(WeatherSystemTest, TheResourceIsClonedOnceUnderTheGameRootWithItsEffectsHidden) {
    EXPECT_EQ(WeatherSystem::weatherResObj->GetTransform().Parent(), &gameRoot->GetTransform());
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_FLOAT_EQ(Snow().DefaultStartLifetime(), 2) << "from the particle system";
    Engine::GameObject* first = WeatherSystem::weatherResObj.Get();
    // Calling this again while the resource exists keeps the same clone; only a destroy in between
    // leads to a new load.
    WeatherSystem::InitWeatherSystem();
    EXPECT_EQ(WeatherSystem::weatherResObj.Get(), first) << "kept";
    WeatherSystem::DestroyWeatherSystem();
    EXPECT_EQ(WeatherSystem::weatherResObj.Get(), nullptr);
    WeatherSystem::InitWeatherSystem();
    EXPECT_NE(WeatherSystem::weatherResObj.Get(), nullptr) << "loaded again";
}

TEST_F(WeatherSystemTest, SwitchingStartsTheKindAndFadesWindAndSoundsIn) {
    // An unknown number is ignored and starts nothing.
    system->ChangeWeather(5);
    EXPECT_EQ(system->CurWeather(), nullptr) << "no such kind";
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    ASSERT_EQ(system->CurWeather(), &Snow());
    EXPECT_TRUE(snow->ActiveSelf());
    // The sound starts silent and climbs to the recorded 0.8, while the particle emission is at
    // its full rate of 10 at once.
    EXPECT_FLOAT_EQ(sound->Volume(), 0);
    EXPECT_FLOAT_EQ(snow->GetComponent<Engine::ParticleSystem>()->emission.rateOverTimeMultiplier, 10);
    Frames(31);
    EXPECT_GT(Wind()[3], 0) << "within the 2 s wind fade";
    EXPECT_LT(Wind()[3], 1);
    // About 3 s after the switch in all: past the 2 s wind fade and just at the end of the 3 s
    // sound fade.
    Frames(60);
    EXPECT_EQ(Wind(), (Engine::Vector4{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f) << "faded in over 3 s";
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    EXPECT_TRUE(snow->ActiveSelf()) << "the running kind: nothing";

    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    EXPECT_EQ(system->CurWeather()->WeatherType, WeatherSystem::WEATHER_TYPE_SUNNY);
    // Emission stops at once, but the object stays active so that flakes already in the air can
    // finish falling.
    EXPECT_FLOAT_EQ(snow->GetComponent<Engine::ParticleSystem>()->emission.rateOverTimeMultiplier, 0);
    // Snow and sunny share the same calm wind target, so the switch has no difference to fade.
    EXPECT_EQ(system->windManager->Fade(), nullptr) << "calm to calm writes nothing";
    Frames(31);
    EXPECT_TRUE(snow->ActiveSelf()) << "the snow falls out over its lifetime";
    EXPECT_GT(sound->Volume(), 0);
    EXPECT_LT(sound->Volume(), 0.8f);
    // The second step brings the total to about 2 s, the start lifetime read from the particle
    // system, and only then is the object hidden.
    Frames(31);
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_FLOAT_EQ(sound->Volume(), 0);
}

TEST_F(WeatherSystemTest, RestartingWhileTheStopIsPendingKeepsTheEffect) {
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    // A third of a second in, the hide planned for 2 s after the stop is still pending when snow
    // starts again.
    Frames(10);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    // 4 s pass both the old hide time and the 3 s sound fade, so a stop that was not cancelled
    // would show here.
    Frames(120);
    EXPECT_TRUE(snow->ActiveSelf()) << "the old stop does not hide the new start";
    EXPECT_FLOAT_EQ(sound->Volume(), 0.8f);
}

TEST_F(WeatherSystemTest, StoppingCompletesTheFadeOutAtOnceAndCalmsTheWind) {
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SNOWY);
    Frames(10);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    // No frames are stepped after this call, so hiding the snow and calming the wind have to
    // happen inside it.
    system->StopWeatherSystem();
    EXPECT_FALSE(snow->ActiveSelf());
    EXPECT_EQ(system->CurWeather(), nullptr);
    EXPECT_EQ(Wind(), (Engine::Vector4{0, 0, 0, 1}));
    EXPECT_EQ(snow->GetTransform().Parent(), &WeatherSystem::weatherResObj->GetTransform());
    system->EnableWeatherSystem(false);
    EXPECT_FALSE(system->IsEnabled());
}

TEST_F(WeatherSystemTest, BrightnessFadesThroughTheMainCamerasColourTint) {
    system->RainBrightness = 0.5f;
    // Init follows the new RainBrightness so that the kinds made here use 0.5 as their target.
    system->Init();
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_OVERCAST);
    EXPECT_EQ(system->brightnessMgr->Fade(), nullptr) << "without a main camera nothing fades";

    // Brings the main camera whose tint the fade writes to.
    PostFxStage stage;
    auto& tint = stage.pp->GetEffectComponent<PostProcessing::ColorTintComponent>()->model();
    // Overcast is already the running kind and choosing it again would do nothing, so the test
    // goes through sunny to start it afresh.
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_OVERCAST);
    EXPECT_TRUE(tint.enabled());
    ASSERT_NE(system->brightnessMgr->Fade(), nullptr);
    Frames(38); // halfway through 0.5 / 0.2 = 2.5 s
    EXPECT_GT(tint.settings().tintColor.r, 0.5f);
    EXPECT_LT(tint.settings().tintColor.r, 1);
    EXPECT_FLOAT_EQ(system->brightnessMgr->currBrightness, tint.settings().tintColor.r);
    // Brightness is a grey tint: the colour channels move together and alpha stays at 1.
    EXPECT_FLOAT_EQ(tint.settings().tintColor.g, tint.settings().tintColor.r);
    EXPECT_FLOAT_EQ(tint.settings().tintColor.a, 1);
    Frames(40);
    EXPECT_EQ(tint.settings().tintColor, (Engine::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(tint.enabled()) << "stays on away from 1";
    // The step from 0.5 to 0.51 is too small to fade, and currBrightness keeps the old value
    // instead of taking the new one.
    system->brightnessMgr->SetBrightness(0.51f);
    EXPECT_EQ(system->brightnessMgr->Fade(), nullptr) << "a change of 0.02 or less does not fade";
    EXPECT_FLOAT_EQ(system->brightnessMgr->currBrightness, 0.5f);

    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    // The way back also takes 2.5 s, so 40 frames are about the middle and 80 are past the end.
    // The effect may be switched off only there, or the picture would jump.
    Frames(40);
    EXPECT_TRUE(tint.enabled()) << "on while fading back";
    Frames(40);
    EXPECT_FLOAT_EQ(system->brightnessMgr->currBrightness, 1);
    EXPECT_FALSE(tint.enabled()) << "off once back at 1";

    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_OVERCAST);
    // A third of a second at 0.2 per second leaves the tint near 0.93.
    Frames(10);
    system->StopWeatherSystem();
    // Stopping resets the stored brightness and disables the effect without writing the colour, so
    // the next fade starts from 1.
    EXPECT_FLOAT_EQ(system->brightnessMgr->currBrightness, 1);
    EXPECT_FALSE(tint.enabled());
    EXPECT_NE(tint.settings().tintColor, Engine::Color::White()) << "stopping leaves the tint colour";
}

TEST_F(WeatherSystemTest, InBattleTheParticlesSitAboveTheViewCentreAndRippleUnderIt) {
    Engine::Transform& centre = Engine::GameObject::Create("ViewCenter").GetTransform();
    centre.SetPosition({50, 3, 50});
    // The battle flag goes to the running kind and is not kept for later ones, while the view
    // centre set next is remembered and used when rain starts.
    system->ChangeBattleMode(true); // no kind running: lost
    system->ChangeViewCenter(&centre);
    Engine::Transform* rain = WeatherSystem::weatherResObj->GetTransform().Find("RainEffect");
    Engine::Transform* wave = WeatherSystem::weatherResObj->GetTransform().Find("RainWaveEffect");
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_RAINY);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->GetGameObject().ActiveSelf(), true);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Parent(), &centre);
    // Out of battle the ripple already hangs 0.2 above the view centre; only the falling rain
    // waits for battle mode to move there.
    EXPECT_EQ(wave->LocalPosition(), (Engine::Vector3{0, 0.2f, 0}));
    EXPECT_FALSE(system->CurWeather()->IsInBattleMode());
    system->ChangeBattleMode(true);
    EXPECT_EQ(rain->Parent(), &centre);
    EXPECT_EQ(rain->LocalPosition(), (Engine::Vector3{0, 10, 0}));
    // The ripple, now a child of the view centre, has to return to the resource and be hidden, or
    // it would stay with an object the weather system does not own.
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_OVERCAST);
    system->StopWeatherSystem();
    EXPECT_EQ(wave->Parent(), &WeatherSystem::weatherResObj->GetTransform());
    EXPECT_FALSE(wave->GetGameObject().ActiveSelf());
}

TEST_F(WeatherSystemTest, InBattleTheRippleSitsJustAboveTheNavigationMeshBelowTheViewCentre) {
    // Both registrations come before the scene that is loaded below.
    Engine::PhysicsFieldRegistration::Register();
    Engine::NavFieldRegistration::Register();
    ASSERT_NE(Engine::AssetBundle::LoadFromFile((BundleDir() / "scenes/battle/rainground.scene.q").string()),
              nullptr);
    Engine::SceneLoader::LoadSceneAsync("RainGround", Engine::LoadSceneMode::Additive);
    // The load is asynchronous, so a frame has to pass before the scene's navigation data can be
    // counted.
    Frames(1);
    ASSERT_EQ(Engine::NavMesh::DataCount(), 1);

    Engine::Transform& centre = Engine::GameObject::Create("ViewCenter").GetTransform();
    centre.SetPosition({50, 3, 50});
    Engine::Transform& away = Engine::GameObject::Create("Away").GetTransform();
    away.SetPosition({200, 3, 200});
    Engine::Transform* wave = WeatherSystem::weatherResObj->GetTransform().Find("RainWaveEffect");
    ASSERT_NE(wave, nullptr);
    system->ChangeViewCenter(&centre);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_RAINY);
    EXPECT_EQ(wave->LocalPosition(), (Engine::Vector3{0, 0.2f, 0})) << "out of battle";
    system->ChangeBattleMode(true);
    EXPECT_EQ(wave->Parent(), &centre);
    EXPECT_NEAR(wave->Position().x, 50, 1e-3);
    // The height comes from the mesh, at about 12, plus 0.2. The view centre's own height of 3
    // would give 3.2, so this tells the two placements apart.
    EXPECT_NEAR(wave->Position().y, 12.2f, 0.1f); // the mesh follows the ground to a voxel
    EXPECT_NEAR(wave->Position().z, 50, 1e-3);
    // With no mesh under the new centre the ripple falls back to the fixed offset of 0.2 from its
    // parent.
    system->ChangeViewCenter(&away); // no ground below
    EXPECT_EQ(wave->Parent(), &away);
    EXPECT_EQ(wave->LocalPosition(), (Engine::Vector3{0, 0.2f, 0}));
    // Moving the centre back repeats the ground search, so the fallback is not permanent.
    system->ChangeViewCenter(&centre);
    EXPECT_NEAR(wave->Position().y, 12.2f, 0.1f); // the mesh follows the ground to a voxel
    system->ChangeBattleMode(false);
    EXPECT_EQ(wave->LocalPosition(), (Engine::Vector3{0, 0.2f, 0}));
    // Passing true also destroys the assets loaded from the bundles, so nothing of the scene's
    // data stays for later tests.
    Engine::AssetBundle::UnloadAllAssetBundles(true);
}

} // namespace

namespace {

using BrixFramework::Weather::ParticleSystemFader;

// The cloud shadow and sandstorm effects, added to the resource at run time before the kinds are made.
class WeatherEffectsTest : public WeatherSystemTest {
protected:
    void SetUp() override {
        // The base class has to clone the resource first, since the new effects become its
        // children.
        WeatherSystemTest::SetUp();
        Engine::Transform& res = WeatherSystem::weatherResObj->GetTransform();
        clouds = &Engine::GameObject::Create("ScreenSpaceCloudShadow");
        clouds->GetTransform().SetParent(&res);
        auto& renderer = clouds->AddComponent<Engine::MeshRenderer>();
        // Kept in a member because the material takes a plain pointer to it, as the renderer does
        // to the material; both must last as long as the effect.
        shader = std::make_shared<Engine::Shader>();
        material = std::make_shared<Engine::Material>(shader.get());
        renderer.SetSharedMaterial(material.get());
        shadow = &clouds->AddComponent<ScreenSpaceCloudShadow>();
        // The intensity that Init records as the fade target, like the sound volume of the snow.
        shadow->shadowIntensity = 0.6f;
        sand = &Engine::GameObject::Create("SandStormEffect");
        sand->GetTransform().SetParent(&res);
        Engine::GameObject& grains = Engine::GameObject::Create("Grains");
        grains.GetTransform().SetParent(&sand->GetTransform());
        grainSystem = &grains.AddComponent<Engine::ParticleSystem>();
        // The alpha of 0.8 is the fade target. Green has the same value, which later shows that a
        // fade leaves the colour alone.
        grainSystem->main.startColor = {1, 0.8f, 0.5f, 0.8f};
        grains.AddComponent<ParticleSystemFader>();
        // Runs last, so that the kinds are built with both new effects and their full values.
        system->Init();
    }

    Engine::GameObject* clouds = nullptr;
    Engine::GameObject* sand = nullptr;
    ScreenSpaceCloudShadow* shadow = nullptr;
    Engine::ParticleSystem* grainSystem = nullptr;
    std::shared_ptr<Engine::Shader> shader;
    std::shared_ptr<Engine::Material> material;
};

TEST_F(WeatherEffectsTest, CloudShadowsFadeInFromMidQualityAndLowQualityStartsNothing) {
    // Quality is a static setting, so the test chooses the level before each start.
    GameQualitySettings::SetGameQuality(1);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_WORLDCLOUDY);
    EXPECT_FALSE(clouds->ActiveSelf()) << "quality below 2";
    EXPECT_EQ(system->windManager->Fade(), nullptr) << "not even the base start";
    // The kind counts as running although it started nothing, so the flag still reaches it and
    // shows the quad whatever the quality.
    system->ChangeBattleMode(false);
    EXPECT_TRUE(clouds->ActiveSelf()) << "a battle flag of false shows it anyway";
    system->StopWeatherSystem();

    GameQualitySettings::SetGameQuality(2);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_WORLDCLOUDY);
    EXPECT_TRUE(clouds->ActiveSelf());
    // The start sets the intensity to zero and climbs back to the recorded 0.6.
    EXPECT_FLOAT_EQ(shadow->shadowIntensity, 0);
    Frames(100);
    EXPECT_FLOAT_EQ(shadow->shadowIntensity, 0.6f);
    const Engine::Vector4 factor = material->GetVector("_ShadowFactor");
    // The material receives the intensity scaled by 0.77: 0.77 * 0.6 = 0.462.
    EXPECT_NEAR(factor[2], 0.77f * 0.6f, 1e-5);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    Frames(30);
    // Restarted about 1 s into the fade-out. The recorded target must still be 0.6, not the
    // reduced value the shadow has at this moment.
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_WORLDCLOUDY); // while the fade-out runs
    Frames(120);
    EXPECT_TRUE(clouds->ActiveSelf()) << "the old fade-out does not hide the new start";
    EXPECT_FLOAT_EQ(shadow->shadowIntensity, 0.6f);
}

TEST_F(WeatherEffectsTest, TheCloudQuadClearsOnlyTheDepthFlagItAdded) {
    Engine::GameObject& cam = Engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Engine::Camera>();
    const int depth = static_cast<int>(Engine::DepthTextureMode::Depth);
    const int normals = static_cast<int>(Engine::DepthTextureMode::DepthNormals);
    // Stands for a flag that something else has set; the quad may add its own bit but not replace
    // the mask.
    camera.depthTextureMode = normals;
    clouds->SetActive(true);
    EXPECT_EQ(camera.depthTextureMode, normals | depth);
    clouds->SetActive(false);
    EXPECT_EQ(camera.depthTextureMode, normals) << "the others' flags stay";
    // Now the depth bit is present before the quad is enabled, so the quad has not added it and
    // must not clear it on disabling.
    camera.depthTextureMode = depth;
    clouds->SetActive(true);
    clouds->SetActive(false);
    EXPECT_EQ(camera.depthTextureMode, depth) << "it was on before: left on";
}

TEST_F(WeatherEffectsTest, SandFadesThroughItsParticlesAlpha) {
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SANDSTORM);
    EXPECT_TRUE(sand->ActiveSelf());
    EXPECT_FLOAT_EQ(grainSystem->main.startColor.a, 0);
    Frames(100);
    EXPECT_FLOAT_EQ(grainSystem->main.startColor.a, 0.8f);
    EXPECT_FLOAT_EQ(grainSystem->main.startColor.g, 0.8f);
    system->ChangeWeather(WeatherSystem::WEATHER_TYPE_SUNNY);
    // About 1.5 s after the stop the alpha lies between the ends; the next 60 frames pass the end,
    // and only then is the object hidden.
    Frames(45);
    EXPECT_GT(grainSystem->main.startColor.a, 0);
    EXPECT_LT(grainSystem->main.startColor.a, 0.8f);
    Frames(60);
    EXPECT_FALSE(sand->ActiveSelf());
}

} // namespace

namespace {

// Lets a camera render once and checks that the quad was moved and scaled to that camera's view.
TEST_F(WeatherEffectsTest, TheCloudQuadFillsTheViewAtTheFarPlaneOfTheCameraAboutToDrawIt) {
    Engine::GameObject& cam = Engine::GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Engine::Camera>();
    camera.farClipPlane = 100;
    camera.fieldOfView = 60;
    camera.SetAspect(2);
    clouds->SetActive(true);
    // A deliberately wrong distance: the render call below has to correct it, as no frame is
    // stepped.
    clouds->GetTransform().SetPosition({0, 0, 10});
    camera.Render();
    // Slightly nearer than the far plane at 100, so the plane does not clip the quad.
    EXPECT_NEAR(clouds->GetTransform().Position().z, 99.9f, 1e-3);
    // Half of the 60 degree view angle gives the half height: 2 * 99.9 * tan 30° is about 115.4.
    // The aspect of 2 makes the width about 230.7.
    const float h = 2 * 99.9f * std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(clouds->GetTransform().LocalScale().x, 2 * h, 1e-2);
    EXPECT_NEAR(clouds->GetTransform().LocalScale().y, h, 1e-2);
    EXPECT_FLOAT_EQ(clouds->GetTransform().LocalScale().z, 0);
    const Engine::Vector4 factor = material->GetVector("_CloudFactor");
    // The scroll offset is wind speed times the time scrolled so far, read from the component
    // because its exact value depends on the frames run.
    EXPECT_NEAR(factor[0], 0.05f * shadow->ScrollTime(), 1e-6);
    EXPECT_FLOAT_EQ(factor[2], 2) << "tiling";
}

} // namespace
