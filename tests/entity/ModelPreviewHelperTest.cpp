/*
 * Checks how a 3D preview is rendered into a texture and shown on a UI widget. The fixture builds
 * the UI camera, canvas, widget and a preview rig; a test binds the rig's helper to the widget,
 * advances frames, then reads the helper's state and the log of that frame's renders and blits.
 * Binding comes before the frames because the texture is made while a frame runs, sized from the
 * widget. Scene lighting and saved snapshots are shared between helpers, so some tests build a
 * second rig to show that the two do not disturb each other.
 */
#include "entity/ModelPreviewHelper.h"

#include "camera/CamTrackSpline.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/ui/canvas/Canvas.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "support/BoundLuaState.h"
#include "support/UIFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using BrixFramework::ModelPreviewHelper;
using Engine::Color;
using Engine::GameObject;
using Engine::RenderSettings;
using Engine::RenderTexture;

constexpr int kPreviewLayer = 20;

// Records the scene lighting while the camera of its object renders.
class LightingProbe : public Engine::Behaviour, public Engine::RenderHandler {
public:
    std::string_view TypeName() const override { return "LightingProbe"; }
    // Runs in the middle of the helper's render, the one moment when the temporary lighting is
    // visible. One entry is added per render, so the length of `fog` also tells how often the
    // camera rendered.
    void OnPreRender() override {
        fog.push_back(RenderSettings::fog);
        sky.push_back(RenderSettings::ambientSkyColor);
        mode.push_back(RenderSettings::ambientMode);
        // A probe without lights records nothing here, so `lightsOn` can be shorter than the other
        // lists. With several lights, the first stands for the rest.
        if (!lights.empty()) {
            lightsOn.push_back(lights.front()->IsEnabled());
        }
    }
    std::vector<bool> fog;
    std::vector<Color> sky;
    std::vector<Engine::AmbientMode> mode;
    std::vector<bool> lightsOn;
    // Borrowed pointers: the lights belong to the rig and must exist whenever its camera renders.
    std::vector<Engine::Light*> lights;
};

// A 1024 x 1024 screen with an orthographic UI camera showing one world unit per pixel, a world-space canvas
// on the "UI" layer holding the widget, and preview rigs on their own layer under a scene root.
class ModelPreviewHelperTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Engine::Screen::SetResolution(1024, 1024);
        // The background test expects the UI camera to render layer 17 by itself, so this name and
        // the `Bit(17)` there must change together.
        Engine::LayerMask::SetLayerName(17, "UIBg");
        uiLayer = Engine::LayerMask::NameToLayer("UI");
        GameObject& camGo = GameObject::Create("UICamera");
        camGo.GetTransform().SetPosition({0, 0, -10});
        uiCamera = &camGo.AddComponent<Engine::Camera>();
        uiCamera->orthographic = true;
        // Half the visible height in world units: 2 * 512 = 1024 units over 1024 pixels gives one
        // unit per pixel. Widget sizes can therefore be read directly as texture sizes; changing
        // this or the resolution breaks the expected numbers below.
        uiCamera->orthographicSize = 512;
        uiCamera->cullingMask = Engine::LayerMask::Bit(uiLayer);
        Engine::RectTransform& canvasRect = MakeRect("Canvas");
        canvasRect.GetGameObject().SetLayer(uiLayer);
        auto& canvas = canvasRect.GetGameObject().AddComponent<Engine::Canvas>();
        canvas.renderMode = Engine::RenderMode::WorldSpace;
        canvas.worldCamera = uiCamera;
        Engine::RectTransform& widgetRect = MakeRect("Preview", &canvasRect);
        widgetRect.GetGameObject().SetLayer(uiLayer);
        widgetRect.SetSizeDelta({100, 100});
        widget = &widgetRect.GetGameObject().AddComponent<Engine::RawImage>();
        // The fixture holds the shader itself, so a test can compare its address with the shader
        // of the material put on the widget.
        widgetShader = std::make_shared<Engine::Shader>();
        widgetShader->SetName(ModelPreviewHelper::widgetShaderName);
        Engine::Shader::Register(*widgetShader);
        helper = &MakeRig("PreviewRig");
    }

    // A rig: scene root, then the rig root and the disabled camera with the helper on the preview layer,
    // a light on an inactive child of the rig root.
    ModelPreviewHelper& MakeRig(const std::string& name) {
        GameObject& scene = GameObject::Create(name + "Scene");
        GameObject& root = GameObject::Create(name);
        root.SetLayer(kPreviewLayer);
        root.GetTransform().SetParent(&scene.GetTransform());
        GameObject& lightGo = GameObject::Create(name + "Light");
        lightGo.SetLayer(kPreviewLayer);
        lightGo.GetTransform().SetParent(&root.GetTransform());
        lightGo.AddComponent<Engine::Light>();
        // The light is inactive before the helper exists, yet the tests read it through
        // `Lights()`, so the helper's search has to include inactive children.
        lightGo.SetActive(false);
        GameObject& camGo = GameObject::Create(name + "Camera");
        camGo.SetLayer(kPreviewLayer);
        camGo.GetTransform().SetParent(&root.GetTransform());
        // With the camera disabled, the renders counted for it come from the helper and not from
        // the engine's normal camera pass.
        camGo.AddComponent<Engine::Camera>().SetEnabled(false);
        return camGo.AddComponent<ModelPreviewHelper>();
    }
    // Looks up renders by object name in the current frame. Call it right after `Frames(1)`,
    // before time moves on, and give rigs different names, or their counts would merge.
    static int RendersOf(const ModelPreviewHelper& h) {
        return static_cast<int>(
            Engine::RenderLog::RendersOf(h.GetGameObject().Name(), Engine::Time::FrameCount()).size());
    }
    void SizeWidget(float w, float h) { widget->GetRectTransform().SetSizeDelta({w, h}); }

    int uiLayer = -1;
    Engine::Camera* uiCamera = nullptr;
    Engine::RawImage* widget = nullptr;
    std::shared_ptr<Engine::Shader> widgetShader;
    ModelPreviewHelper* helper = nullptr;
};

// Resizes the widget step by step and checks when the texture is replaced, then hides, moves and
// unbinds the widget.
TEST_F(ModelPreviewHelperTest, TextureSizeFromWidgetCornersRoundsHalvesToEvenAndFollowsResizes) {
    helper->ApplyToRawImage(&widget->GetGameObject());
    EXPECT_FALSE(widget->IsEnabled()); // no texture yet
    struct Case {
        float w, h;
        int expectW, expectH;
        bool replaced;
    };
    // Halves go to the even neighbour: 100.5 becomes 100, while 101.5 becomes 102. The second row
    // repeats a size and the last one rounds back to 102 x 202, so both must keep the existing
    // texture.
    const Case cases[] = {
        {100.5f, 200.5f, 100, 200, true}, {100.5f, 200.5f, 100, 200, false}, {101.5f, 200.5f, 102, 200, true},
        {101.5f, 201.5f, 102, 202, true}, {102.5f, 202.5f, 102, 202, false},
    };
    // Starts as null, so the first row counts as a replacement.
    RenderTexture* last = nullptr;
    for (const Case& c : cases) {
        SizeWidget(c.w, c.h);
        Frames(1);
        RenderTexture* rt = helper->GetRenderTexture();
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->Width(), c.expectW) << c.w;
        EXPECT_EQ(rt->Height(), c.expectH) << c.h;
        EXPECT_EQ(rt != last, c.replaced) << c.w << " x " << c.h;
        last = rt;
        EXPECT_EQ(widget->GetTexture(), rt);
        // The texture has to reach the widget, its material and the camera together; one left
        // behind after a resize would still point to the replaced texture.
        EXPECT_EQ(widget->AssignedMaterial()->MainTexture(), rt);
        EXPECT_EQ(helper->PreviewCamera()->targetTexture.Get(), rt);
        EXPECT_EQ(RendersOf(*helper), 1);
    }
    EXPECT_EQ(last->Name(), "__ModelPreview" + std::to_string(helper->GetInstanceID()));
    EXPECT_EQ(last->Depth(), 16);
    EXPECT_EQ(last->filterMode, Engine::FilterMode::Point);
    EXPECT_TRUE(helper->hasRendered);
    EXPECT_TRUE(widget->IsEnabled());
    // The light is on during the render alone, so it must be off again once the frame is over.
    EXPECT_FALSE(helper->Lights().front()->IsEnabled());

    // Hidden: nothing rendered, the texture stays.
    widget->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(RendersOf(*helper), 0);
    EXPECT_EQ(helper->GetRenderTexture(), last);
    // Off the "UI" layer or without a canvas camera: no render either.
    widget->GetGameObject().SetActive(true);
    widget->GetGameObject().SetLayer(0);
    Frames(1);
    EXPECT_EQ(RendersOf(*helper), 0);

    // The reference turns false when its object is destroyed, which proves that `Cleanup` frees
    // the texture and does not merely unbind it.
    Engine::Ref<RenderTexture> gone(last);
    helper->Cleanup();
    EXPECT_FALSE(gone);
    EXPECT_EQ(widget->GetTexture(), nullptr);
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_EQ(helper->PreviewCamera(), nullptr);
}

TEST_F(ModelPreviewHelperTest, PauseRendersOneMoreFrameAndSnapshotsStayWithTheirWidget) {
    helper->ApplyToRawImage(&widget->GetGameObject());
    Frames(1);
    helper->PauseRenderUpdate(true);
    std::vector<int> renders;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        renders.push_back(RendersOf(*helper));
    }
    helper->PauseRenderUpdate(false);
    Frames(1);
    renders.push_back(RendersOf(*helper));
    // Pausing still lets one frame through, then two are skipped, and resuming renders again in
    // the very next frame.
    EXPECT_EQ(renders, (std::vector<int>{1, 0, 0, 1}));

    // A snapshot keeps showing on the first widget while the preview moves to a second one.
    RenderTexture* snapped = helper->GetRenderTexture();
    // Hands the current texture over to the snapshot store under this widget. The helper is left
    // without one, so its next render has to create a new texture instead of drawing over the
    // snapshot.
    helper->SnapNowRawImage();
    EXPECT_EQ(helper->GetRenderTexture(), nullptr);
    EXPECT_EQ(ModelPreviewHelper::SnapshotCount(), 1);
    Engine::RectTransform& otherRect = MakeRect("Other", &widget->GetRectTransform());
    otherRect.GetGameObject().SetLayer(uiLayer);
    otherRect.SetSizeDelta({50, 50});
    auto& other = otherRect.GetGameObject().AddComponent<Engine::RawImage>();
    helper->ApplyToRawImageWithoutClear(&other.GetGameObject());
    EXPECT_TRUE(other.IsEnabled()); // a frame was rendered since the last reset
    helper->ApplyToRawImageWithoutClear(&other.GetGameObject());
    EXPECT_FALSE(other.IsEnabled()); // none since this reset
    Frames(1);
    EXPECT_EQ(widget->GetTexture(), snapped);
    ASSERT_NE(other.GetTexture(), nullptr);
    EXPECT_NE(other.GetTexture(), snapped);
    EXPECT_TRUE(other.IsEnabled());

    // The snapshot outlives the preview until a script frees it through its widget.
    Engine::Ref<RenderTexture> kept(snapped);
    Engine::Object::DestroyImmediate(&helper->GetGameObject());
    EXPECT_TRUE(kept);
    ModelPreviewHelper& second = MakeRig("Second");
    // The helper that made the snapshot is gone, yet another one can free it: snapshots are found
    // by widget in a store shared by the helpers.
    second.DestroyRawImageRT(&widget->GetGameObject());
    EXPECT_FALSE(kept);
    EXPECT_EQ(ModelPreviewHelper::SnapshotCount(), 0);
}

// Two rigs render in the same frame with different sky colours. Each probe must see its own
// colour, and the scene values must be back afterwards.
TEST_F(ModelPreviewHelperTest, EachRenderSavesAndRestoresTheSceneLighting) {
    RenderSettings::fog = true;
    RenderSettings::ambientMode = Engine::AmbientMode::Skybox;
    // A copy taken before any render, since the setting itself is overwritten while a preview is
    // drawn.
    const Color sceneSky = RenderSettings::ambientSkyColor;
    ModelPreviewHelper& second = MakeRig("Second");
    helper->SkyColor = {1, 0, 0, 1};
    second.SkyColor = {0, 0, 1, 1};
    std::vector<LightingProbe*> probes;
    for (ModelPreviewHelper* h : {helper, &second}) {
        auto& probe = h->GetGameObject().AddComponent<LightingProbe>();
        probe.lights.push_back(h->Lights().front().Get());
        probes.push_back(&probe);
        h->ApplyToRawImageWithoutClear(&widget->GetGameObject());
    }
    Frames(1);
    for (size_t i = 0; i < probes.size(); ++i) {
        ASSERT_EQ(probes[i]->fog.size(), 1u);
        EXPECT_FALSE(probes[i]->fog[0]);
        EXPECT_EQ(probes[i]->mode[0], Engine::AmbientMode::Trilight);
        EXPECT_EQ(probes[i]->lightsOn, std::vector<bool>{true});
    }
    EXPECT_EQ(probes[0]->sky[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(probes[1]->sky[0], (Color{0, 0, 1, 1}));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::ambientMode, Engine::AmbientMode::Skybox);
    EXPECT_EQ(RenderSettings::ambientSkyColor, sceneSky);
    EXPECT_FALSE(helper->Lights().front()->IsEnabled());
}

TEST_F(ModelPreviewHelperTest, FieldOfViewKeepsTheHorizontalViewOfTheReference) {
    struct Case {
        float aspect, fov;
    };
    // Worked through: tan(25°) * 16/9 is about 0.829, a horizontal angle of 79.32 degrees. At
    // aspect 1 the vertical angle equals it; at aspect 2, 0.829 / 2 gives 45.02; at 16:9 the
    // original 50 returns.
    for (const Case& c : {Case{1, 79.32f}, Case{2, 45.02f}, Case{16.0f / 9, 50}}) {
        EXPECT_NEAR(ModelPreviewHelper::HorizontalToVerticalFoV(
                        ModelPreviewHelper::VerticalToHorizontalFoV(50, 16.0f / 9), c.aspect),
                    c.fov, 0.01f)
            << c.aspect;
    }
    helper->KeepHorinzonalFov = true;
    Engine::Camera& cam = *helper->GetGameObject().GetComponent<Engine::Camera>();
    cam.fieldOfView = 60;
    helper->ApplyToRawImage(&widget->GetGameObject());
    Frames(2); // the texture's aspect is 1, as last computed: left alone
    EXPECT_EQ(cam.fieldOfView, 60);
    SizeWidget(200, 100);
    Frames(2); // the camera sees the new texture's aspect from the frame after it is made
    // The angle comes from the 50 degree reference, not from the 60 set above, which would have
    // given about 32.2 at aspect 2.
    EXPECT_NEAR(cam.fieldOfView, 45.02f, 0.01f);
    EXPECT_EQ(helper->cachedAspect, 2);
}

TEST_F(ModelPreviewHelperTest, BackgroundIsExtractedBehindTheWidget) {
    helper->EnableUIBackground = true;
    widget->GetRectTransform().SetAnchoredPosition({256, 0});
    SizeWidget(256, 128);
    helper->ApplyToRawImage(&widget->GetGameObject());
    Frames(1);
    const int frame = Engine::Time::FrameCount();
    const auto ui = Engine::RenderLog::RendersOf("UICamera", frame);
    ASSERT_FALSE(ui.empty());
    // The background pass comes first in the frame, ahead of the UI camera's normal render, so it
    // is the front entry.
    EXPECT_EQ(ui.front()->cullingMask, Engine::LayerMask::Bit(17)); // only the background layer, once
    // The pass borrows the UI camera, so its mask and target must be put back and the temporary
    // texture returned to the pool.
    EXPECT_EQ(uiCamera->cullingMask, Engine::LayerMask::Bit(uiLayer));
    EXPECT_EQ(uiCamera->targetTexture.Get(), nullptr);
    EXPECT_EQ(Engine::RenderTexturePool::Outstanding(), 0);
    const Engine::RenderLog::Blit* extract = nullptr;
    for (const auto& b : Engine::RenderLog::Blits()) {
        if (b.frame == frame && b.material.name == ModelPreviewHelper::extractShaderName) {
            extract = &b;
        }
    }
    ASSERT_NE(extract, nullptr);
    EXPECT_EQ(extract->destination.Get(), helper->GetRenderTexture());
    using Engine::PropertyId;
    // The widget's lower left corner as a fraction of the screen: it spans x from 128 to 384 and y
    // from -64 to 64, so (128 + 512) / 1024 = 0.625 and (-64 + 512) / 1024 = 0.4375.
    EXPECT_EQ(extract->material.values.GetVector(PropertyId::Of("_AxisAnchor")),
              (Engine::Vector4{0.625f, 0.4375f, 0, 0}));
    // Two edges packed into one vector: the bottom edge is 256 / 1024 = 0.25 along x, the left
    // edge 128 / 1024 = 0.125 along y.
    EXPECT_EQ(extract->material.values.GetVector(PropertyId::Of("_AxisVector")),
              (Engine::Vector4{0.25f, 0, 0, 0.125f}));
    // Clearing depth alone keeps the colours already in the target, so the extracted background
    // stays behind the model.
    EXPECT_EQ(helper->PreviewCamera()->clearFlags, Engine::CameraClearFlags::Depth);
}

TEST_F(ModelPreviewHelperTest, PostProcessingTakesTheTextureAndRebindingReplacesTheMaterial) {
    auto& post = helper->GetGameObject().AddComponent<PostProcessing::PostProcessingBehaviour>();
    helper->ApplyToRawImage(&widget->GetGameObject());
    Engine::Ref<Engine::Material> first(widget->AssignedMaterial());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetShader(), widgetShader.get());
    Frames(1);
    // With post-processing on the camera object, the texture goes to that component, and the
    // camera must not also draw straight into it.
    EXPECT_EQ(post.targetRT.Get(), helper->GetRenderTexture());
    EXPECT_EQ(helper->PreviewCamera()->targetTexture.Get(), nullptr);
    helper->ApplyToRawImage(&widget->GetGameObject());
    EXPECT_FALSE(first); // the material made for the earlier binding is gone
    Engine::Ref<Engine::Material> second(widget->AssignedMaterial());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->MainTexture(), helper->GetRenderTexture());
    helper->Cleanup();
    EXPECT_EQ(post.targetRT.Get(), nullptr);
    // Removes just the component; its game object stays. By then the helper must have released the
    // material it made for the widget.
    Engine::Object::DestroyImmediate(helper);
    EXPECT_FALSE(second);
}

// Drives the helper from Lua. The track sits on the rig root, the camera's parent, where the
// helper has to find it.
TEST_F(ModelPreviewHelperTest, ScriptsBindPauseAndMoveAlongThePreviewTrack) {
    GameObject& cameraGo = helper->GetGameObject();
    auto& track =
        cameraGo.GetTransform().Parent()->GetGameObject().AddComponent<BrixFramework::CamTrackSpline>();
    BoundLuaState lua;
    lua.SetGlobal("previewGo", &cameraGo);
    lua.SetGlobal("widgetGo", &widget->GetGameObject());
    EXPECT_EQ(lua.Lua(R"(
        local helper = previewGo:GetComponent("BrixFramework.ModelPreviewHelper")
        helper:ApplyToRawImage(widgetGo)
        helper:SetPreviewTrack(0.5)
        helper:MovePreviewTrack(0.25)
        helper:PauseRenderUpdate(true)
        local same = previewGo:GetComponent("BrixFramework.ModelPreviewHelper")
        return tostring(helper == same))"),
              "true");
    EXPECT_EQ(track.Target.Get(), &cameraGo.GetTransform());
    // Setting is absolute and moving is relative: 0.5 + 0.25 = 0.75. These values are exact in
    // binary, so plain equality works.
    EXPECT_EQ(track.TargetPosInCurve, 0.75f);
    // The camera is a direct child of the track's object, so a point in the track's local space
    // can be used as its local position unchanged.
    EXPECT_EQ(cameraGo.GetTransform().LocalPosition(), track.GetLocalPoint(0.75f));
    EXPECT_EQ(helper->BoundImage(), widget);
    EXPECT_TRUE(helper->pauseUpdate);
}

} // namespace
