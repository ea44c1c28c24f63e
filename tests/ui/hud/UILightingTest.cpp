/*
 * Checks how the 2D camera's render runs with its own fog and ambient values while the rest of the
 * world keeps its own. The fixture fills the global render settings with world values and builds
 * one camera object that carries the components under test and a probe. The probe copies the
 * globals during the camera's pre-render callback, so a test can compare what was in force inside
 * the render with what is left after it. Further tests cover the component's directional light and
 * the window overrides that write their values into the camera's lighting component as they are
 * enabled.
 */
#include "ui/UILighting.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/canvas/Canvas.h"
#include "support/FrameworkFixture.h"
#include "ui/CamFogDisabler.h"
#include "ui/UILightingOverride.h"

#include <gtest/gtest.h>

namespace {

using Engine::RenderSettings;

// Records the global fog and ambient values its camera renders with.
class SettingsProbe : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "SettingsProbe"; }
    void OnPreRender() override {
        fog = RenderSettings::fog;
        mode = RenderSettings::ambientMode;
        sky = RenderSettings::ambientSkyColor;
    }
    // The starting values are ones no test expects, fog on and a Custom mode, so a probe whose
    // callback never ran fails the first checks instead of passing by luck.
    bool fog = true;
    Engine::AmbientMode mode = Engine::AmbientMode::Custom;
    Engine::Color sky;
};

class UILightingTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // These globals stand for the 3D world. They differ from what the UI render should see, so
        // both a missing swap and a missing restore show up.
        RenderSettings::fog = true;
        RenderSettings::ambientMode = Engine::AmbientMode::Flat;
        RenderSettings::ambientSkyColor = world;
        Engine::GameObject& go = Engine::GameObject::Create("2DCamera");
        camera = &go.AddComponent<Engine::Camera>();
        go.AddComponent<Quern::UI::CamFogDisabler>();
        lighting = &go.AddComponent<Quern::UI::UILighting>();
        // Lighting starts switched off, so a test first sees the camera with the fog component
        // alone and turns lighting on itself.
        lighting->SetEnabled(false);
        lighting->SkyColor = {0.1f, 0.2f, 0.3f, 1};
        // Added after the two components it observes, because its callback has to read the globals
        // once they have been swapped.
        probe = &go.AddComponent<SettingsProbe>();
    }
    void TearDown() override {
        // The render settings are static and outlive the test, so fog and ambient mode are put
        // back before the base teardown.
        RenderSettings::fog = false;
        RenderSettings::ambientMode = Engine::AmbientMode::Skybox;
        FrameworkFixture::TearDown();
    }

    // Called after a render to show that nothing the UI camera changed leaks into the global
    // settings.
    void ExpectWorldValues() {
        EXPECT_TRUE(RenderSettings::fog);
        EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Flat);
        EXPECT_EQ(RenderSettings::ambientSkyColor, world);
    }

    const Engine::Color world{0.9f, 0.8f, 0.7f, 1};
    Engine::Camera* camera = nullptr;
    Quern::UI::UILighting* lighting = nullptr;
    SettingsProbe* probe = nullptr;
};

TEST_F(UILightingTest, FogAndAmbientAreSwappedAroundTheUICamerasRenderAndRestored) {
    camera->Render();
    EXPECT_FALSE(probe->fog) << "lighting off: fog off";
    EXPECT_EQ(probe->mode, Engine::AmbientMode::Flat) << "lighting off: the world's ambient";
    ExpectWorldValues();

    // The second render uses the same objects. The probe's mode must move from Flat to Trilight,
    // which also proves that its callback ran again.
    lighting->SetEnabled(true);
    camera->Render();
    EXPECT_FALSE(probe->fog);
    EXPECT_EQ(probe->mode, Engine::AmbientMode::Trilight);
    EXPECT_EQ(probe->sky, lighting->SkyColor);
    ExpectWorldValues();
}

TEST_F(UILightingTest, TheDirectionalLightLightsTheUILayerOnlyAndFollowsTheComponent) {
    EXPECT_FLOAT_EQ(lighting->DirLightIntensity(), 1) << "made on first read, with the default intensity";
    // The lookup has to follow the intensity read above, since that read is what creates the child
    // object holding the light.
    auto* light = camera->GetGameObject().GetComponentInChildren<Engine::Light>(true);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetGameObject().Name(), "UIDirLight");
    EXPECT_EQ(light->type, Engine::LightType::Directional);
    // The culling mask, a set of layers, limits what the light shines on, while the layer checked
    // next is a single index saying where the light's own object sits.
    EXPECT_EQ(light->cullingMask, Engine::LayerMask::GetMask({"UI"}));
    EXPECT_EQ(light->GetGameObject().Layer(), Engine::LayerMask::NameToLayer("UI"));
    lighting->SetDirLightIntensity(3);
    lighting->SetDirLightRotation({30, 60, 0});
    EXPECT_FLOAT_EQ(light->intensity, 3);
    EXPECT_NEAR(lighting->DirLightRotation().y, 60, 1e-3);
    // The pointer fetched earlier is still used here: switching the component on and off toggles
    // the existing light.
    lighting->SetEnabled(true);
    EXPECT_TRUE(light->IsEnabled());
    lighting->SetEnabled(false);
    EXPECT_FALSE(light->IsEnabled());
}

} // namespace

namespace {

// Two windows on canvases rendered by the UI camera, and one overlay canvas without a render camera.
TEST_F(UILightingTest, TheLastEnabledOverrideDecidesAndDisablingAnyOneSwitchesOff) {
    // Builds an inactive root with a canvas and puts the override on a child, so nothing is
    // enabled until its fields are filled in. It returns the override, which is why the test
    // reaches the root through Parent() to activate a window.
    auto window = [&](const char* name, float sky,
                      Engine::RenderMode mode) -> BrixFramework::UILightingOverride& {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.SetActive(false);
        auto& canvas = go.AddComponent<Engine::Canvas>();
        canvas.renderMode = mode;
        // Set for the overlay window too, so that window is passed over because of its render mode
        // and not because its camera field is empty.
        canvas.worldCamera = camera;
        Engine::GameObject& inner = Engine::GameObject::Create("Inner");
        inner.GetTransform().SetParent(&go.GetTransform(), false);
        auto& o = inner.AddComponent<BrixFramework::UILightingOverride>();
        o.SkyColor = {sky, sky, sky, 1};
        o.DirLightIntensity = 9; // passed as stored, above the slider's range
        return o;
    };
    auto& overlay = window("Overlay", 0.5f, Engine::RenderMode::ScreenSpaceOverlay);
    auto& first = window("First", 0.2f, Engine::RenderMode::ScreenSpaceCamera);
    auto& second = window("Second", 0.4f, Engine::RenderMode::ScreenSpaceCamera);
    overlay.GetTransform().Parent()->GetGameObject().SetActive(true);
    EXPECT_FALSE(lighting->IsEnabled()) << "no render camera: nothing";
    first.GetTransform().Parent()->GetGameObject().SetActive(true);
    EXPECT_TRUE(lighting->IsEnabled());
    EXPECT_EQ(lighting->SkyColor, (Engine::Color{0.2f, 0.2f, 0.2f, 1}));
    EXPECT_FLOAT_EQ(lighting->DirLightIntensity(), 9);
    second.GetTransform().Parent()->GetGameObject().SetActive(true);
    // Activating the second window replaces the first one's 0.2 sky with 0.4 while the first is
    // still enabled.
    EXPECT_EQ(lighting->SkyColor, (Engine::Color{0.4f, 0.4f, 0.4f, 1}));
    first.SetEnabled(false);
    EXPECT_FALSE(lighting->IsEnabled()) << "off although the second is still open";
}

} // namespace
