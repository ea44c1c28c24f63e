/*
 * Checks planar reflections on three levels: the plane matrices against values worked out by hand,
 * whole frames through the render log, and texels on the device. When a camera named SceneCamera
 * renders the surface, the helper mirrors that camera about the surface's plane, renders it into a
 * half-size texture and puts the texture on the surface's material. A second path records the
 * surroundings into a command buffer instead. The nested render changes global state such as fog
 * and face culling, so the tests also check that it is put back.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/reflection/ReflectivePlaneHelper.h"
#include "support/EngineFixture.h"
#include "support/GpuFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using BrixFramework::ReflectivePlaneHelper;

// A surface at y = 2 and a camera above it, pitched down by 20 degrees. The surface hangs under a
// parent because the command buffer path draws the renderers found beside it, and the camera's
// name matters because the helper picks cameras by it.
class PlanarReflectionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // Odd sizes show the rounding of the halves: 1081 / 2 gives 540 and 721 / 2 gives 360.
        Engine::Screen::SetResolution(1081, 721);
        Engine::GameObject& pool = Engine::GameObject::Create("Pool");
        Engine::GameObject& surface = Engine::GameObject::Create("Water");
        surface.GetTransform().SetParent(&pool.GetTransform());
        surface.GetTransform().SetPosition({0, 2, 0});
        renderer = &surface.AddComponent<Engine::MeshRenderer>();
        material = std::make_shared<Engine::Material>(nullptr);
        // The renderer is handed a plain pointer, so the fixture's shared pointer has to keep the
        // material alive while the scene exists.
        renderer->SetSharedMaterial(material.get());
        helper = &surface.AddComponent<ReflectivePlaneHelper>();
        Engine::GameObject& camGo = Engine::GameObject::Create("SceneCamera");
        cam = &camGo.AddComponent<Engine::Camera>();
        cam->GetTransform().SetPosition({0, 5, -10});
        cam->GetTransform().SetEulerAngles({20, 0, 0});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Fog is global and one test turns it on; without this it would stay on for the tests that
        // follow.
        Engine::RenderSettings::fog = false;
    }
    Engine::MeshRenderer* renderer = nullptr;
    std::shared_ptr<Engine::Material> material;
    ReflectivePlaneHelper* helper = nullptr;
    Engine::Camera* cam = nullptr;
};

// For a unit normal n and distance d the upper block is I - 2 n n^T and the last column is -2 d n.
// With n = (0, 1, 0) and d = -2 that column holds 4, so y = 5 goes to -5 + 4 = -1.
TEST(PlaneMathTest, ReflectionMatrixAndClipPlaneByHand) {
    // The plane y = 2 (normal up, d = -2): points mirror to y' = 4 - y.
    const Engine::Matrix4x4 m = ReflectivePlaneHelper::CalculateReflectionMatrix({0, 1, 0, -2});
    EXPECT_EQ(m.GetRow(0), (Engine::Vector4{1, 0, 0, 0}));
    EXPECT_EQ(m.GetRow(1), (Engine::Vector4{0, -1, 0, 4}));
    EXPECT_EQ(m.GetRow(2), (Engine::Vector4{0, 0, 1, 0}));
    const Engine::Vector3 p = m.MultiplyPoint({1, 5, 3});
    EXPECT_FLOAT_EQ(p.y, -1);
    // A tilted unit normal (0.6, 0.8, 0): reflection is I - 2 n n^T in the upper block.
    const Engine::Matrix4x4 t = ReflectivePlaneHelper::CalculateReflectionMatrix({0.6f, 0.8f, 0, -1});
    // 0.6 * 0.6 = 0.36 gives 0.28 on the diagonal, and 0.6 * 0.8 = 0.48 gives -0.96 beside it.
    EXPECT_FLOAT_EQ(t.GetRow(0)[0], 1 - 2 * 0.36f);
    EXPECT_FLOAT_EQ(t.GetRow(0)[1], -2 * 0.48f);
    // The offset is -2 * d * n.y with d = -1, which is 1.6.
    EXPECT_FLOAT_EQ(t.GetRow(1)[3], 2 * 0.8f);

    // A camera at the origin looking along +Z: view space flips z. The plane y = 2 pushed by 0.05 up has
    // the view-space form (0, 1, 0, -2.05).
    Engine::GameObject& go = Engine::GameObject::Create("Probe");
    auto& c = go.AddComponent<Engine::Camera>();
    // The last argument lifts the plane along its normal: 2 + 0.05 = 2.05, which appears negated
    // as the distance. The flipped z axis has no effect because the normal has no z part.
    const Engine::Vector4 plane = ReflectivePlaneHelper::CameraSpacePlane(c, {0, 2, 0}, {0, 1, 0}, 1, 0.05f);
    EXPECT_NEAR(plane[0], 0, 1e-6);
    EXPECT_NEAR(plane[1], 1, 1e-6);
    EXPECT_NEAR(plane[2], 0, 1e-6);
    EXPECT_NEAR(plane[3], -2.05f, 1e-6);
    // This test has no fixture to tidy up after it, so it removes its own object.
    Engine::Object::DestroyImmediate(&go);
}

// Follows one reflection through a frame: the camera made for it, the texture it fills, the
// matrices it used, and the global state afterwards.
TEST_F(PlanarReflectionTest, TheSceneCameraGetsAMirroredHalfSizeView) {
    Engine::RenderSettings::fog = true;
    Frames(1);
    Engine::Camera* r = helper->ReflectionCamera(*cam);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetGameObject().Name(), "PlaneReflCam for SceneCamera");
    // The helper renders this camera by hand from within the scene camera's render, hence nesting
    // 1 below. Enabled, it would be rendered by the frame loop as well.
    EXPECT_FALSE(r->IsEnabled());
    Engine::RenderTexture* rt = helper->ReflectionTexture();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->Width(), 540);
    EXPECT_EQ(rt->Height(), 360);
    EXPECT_EQ(rt->Depth(), 16);
    // The instance id keeps the textures of several surfaces apart by name.
    EXPECT_EQ(rt->Name(), "__PlaneReflection" + std::to_string(helper->GetInstanceID()));
    EXPECT_EQ(material->GetTexture("_MainTex"), rt);
    const auto renders =
        Engine::RenderLog::RendersOf("PlaneReflCam for SceneCamera", Engine::Time::FrameCount());
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0]->target.Get(), rt);
    EXPECT_EQ(renders[0]->nesting, 1);
    // Mirrored view: the camera's view times the reflection about y = 2.05.
    const Engine::Matrix4x4 expected =
        cam->WorldToCameraMatrix() * ReflectivePlaneHelper::CalculateReflectionMatrix({0, 1, 0, -2.05f});
    EXPECT_EQ(r->WorldToCameraMatrix(), expected);
    // Culling uses the source camera's own matrices, without the mirroring, although the view
    // itself is mirrored.
    EXPECT_EQ(r->CullingMatrix(), cam->ProjectionMatrix() * cam->WorldToCameraMatrix());
    // Fog, face culling and the surface's layer are back.
    EXPECT_TRUE(Engine::RenderSettings::fog);
    // A mirrored view reverses the winding of triangles, so culling is inverted for the nested
    // render. Left inverted, later draws would show their back faces.
    EXPECT_FALSE(Engine::Graphics::invertCulling);
    EXPECT_EQ(helper->GetGameObject().Layer(), 0);
    EXPECT_FALSE(ReflectivePlaneHelper::IsRendering());

    // The same size keeps the texture; a size change remakes it.
    Engine::Screen::SetResolution(1080, 720);
    // 1080 x 720 halves to 540 x 360 just as 1081 x 721 did, so the texture object must be the
    // same one.
    Frames(1);
    EXPECT_EQ(helper->ReflectionTexture(), rt);
    Engine::Screen::SetResolution(800, 600);
    Frames(1);
    EXPECT_EQ(helper->ReflectionTexture()->Width(), 400);
}

// A solid colour source passes on its background. Depth and Nothing would leave old pixels in the
// texture, so both become a clear to transparent black.
TEST_F(PlanarReflectionTest, ReflectionCameraClearsByTheSourcesMode) {
    struct Case {
        Engine::CameraClearFlags source;
        Engine::CameraClearFlags expected;
        Engine::Color background;
    };
    const Case cases[] = {
        {Engine::CameraClearFlags::SolidColor, Engine::CameraClearFlags::SolidColor, {1, 0, 0, 1}},
        {Engine::CameraClearFlags::Depth, Engine::CameraClearFlags::SolidColor, {0, 0, 0, 0}},
        {Engine::CameraClearFlags::Nothing, Engine::CameraClearFlags::SolidColor, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        cam->clearFlags = c.source;
        cam->backgroundColor = {1, 0, 0, 1};
        // The field of view is copied too; 45 is set here so that the check can tell a copied
        // value from an untouched one.
        cam->fieldOfView = 45;
        // The settings are copied during the render, so the reflection camera is read after a
        // frame has run.
        Frames(1);
        Engine::Camera* r = helper->ReflectionCamera(*cam);
        EXPECT_EQ(r->clearFlags, c.expected);
        EXPECT_EQ(r->backgroundColor, c.background);
        EXPECT_FLOAT_EQ(r->fieldOfView, 45);
    }
}

// The camera's name is the sole difference from the fixture's setup, and it is enough for the
// helper to make no texture and leave the material alone.
TEST_F(PlanarReflectionTest, OtherCamerasGetNothing) {
    cam->GetGameObject().SetName("MainCamera");
    Frames(1);
    EXPECT_EQ(helper->ReflectionTexture(), nullptr);
    EXPECT_EQ(material->GetTexture("_MainTex"), nullptr);
}

TEST_F(PlanarReflectionTest, LowQualityHidesAndFreesAndARiseShowsTheSurfaceAgain) {
    Frames(1);
    Engine::GameObject* reflectionGo = &helper->ReflectionCamera(*cam)->GetGameObject();
    // A Ref gives null once its object is destroyed, so it can be asked about the camera object
    // later, when the plain pointer no longer may be used.
    Engine::Ref<Engine::GameObject> alive(reflectionGo);
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityFast);
    Frames(1);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_EQ(helper->ReflectionTexture(), nullptr);
    // The texture is gone after the first low-quality frame; the camera's object is checked one
    // frame later.
    Frames(1);
    EXPECT_EQ(alive.Get(), nullptr);

    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityMid);
    // No frame has run since the quality rose, so the renderer is shown by the change itself. The
    // texture follows with the next frame.
    EXPECT_TRUE(renderer->IsEnabled());
    Frames(1);
    EXPECT_NE(helper->ReflectionTexture(), nullptr);
}

// The renderers under the surface's parent are recorded by render queue: opaque ones first,
// transparent ones after them.
TEST_F(PlanarReflectionTest, TheCommandBufferPathDrawsTheSurroundingsInTwoQueuePasses) {
    auto shader = std::make_shared<Engine::Shader>();
    // The keyword check further down is made on the material that uses this shader.
    shader->SetName("BrixShader/Character/CharacterMatCap");
    auto transparent = std::make_shared<Engine::Material>(shader.get());
    transparent->SetRenderQueue(3000);
    auto opaque = std::make_shared<Engine::Material>(nullptr);
    opaque->SetRenderQueue(2000);
    Engine::Transform& pool = *helper->GetTransform().Parent();
    // Glass is created before Rock but has the higher queue, 3000 against 2000, so the expected
    // order can't come from the hierarchy.
    for (auto [name, m] : {std::pair{"Glass", transparent.get()}, std::pair{"Rock", opaque.get()}}) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        go.GetTransform().SetParent(&pool);
        go.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(m);
    }
    // A renderer without a material, which must be passed over and not appear among the draws.
    Engine::GameObject& bare = Engine::GameObject::Create("Bare");
    bare.GetTransform().SetParent(&pool);
    bare.AddComponent<Engine::MeshRenderer>();

    Engine::CommandBuffer mine;
    // Recorded beforehand to show that the helper appends to a caller's buffer instead of clearing
    // it. It also accounts for the one Water entry: the surface isn't drawn into its own
    // reflection.
    mine.DrawRenderer(renderer, material.get());
    helper->RenderReflection(cam, &mine);
    EXPECT_EQ(cam->CommandBufferCount(), 0) << "a caller's buffer is not attached";
    std::vector<std::string> drawn;
    for (const auto& c : mine.Commands()) {
        if (c.kind == Engine::CommandBuffer::Kind::DrawRenderer && c.renderer) {
            drawn.push_back(c.renderer->GetGameObject().Name());
        }
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"Water", "Rock", "Glass"})) << "kept, then the queue passes";
    EXPECT_TRUE(transparent->IsKeywordEnabled("_CUSTOMCUBE_ON"));
    // This path keeps its texture with the data of the camera it was made for, and that same
    // texture goes on the material.
    const auto* data = helper->ReflectionOf(*cam);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->rt->Width(), 540);
    EXPECT_EQ(material->GetTexture("_MainTex"), data->rt.get());

    // With no buffer given, the helper attaches one of its own to the camera, and Release has to
    // detach it again.
    helper->RenderReflection(cam, nullptr);
    EXPECT_EQ(cam->CommandBufferCount(), 1) << "its own buffer is attached before opaque geometry";
    helper->Release();
    EXPECT_EQ(cam->CommandBufferCount(), 0);
}

// A half turn about the axis through the pivot maps the pivot to itself and reverses the other axes.
TEST(PlaneMathTest, OverturnMatrixIsAHalfTurnThroughThePivot) {
    // The axis has length 2, so the result is right only if its length doesn't enter the rotation.
    const Engine::Matrix4x4 o = ReflectivePlaneHelper::OverturnMatrix({0, 0, 2}, {1, 0, 3});
    const Engine::Vector3 pivot = o.MultiplyPoint({1, 0, 3});
    EXPECT_NEAR(pivot.x, 1, 1e-6);
    EXPECT_NEAR(pivot.z, 3, 1e-6);
    // One unit above the pivot lands one unit below it.
    const Engine::Vector3 up = o.MultiplyPoint({1, 1, 3});
    EXPECT_NEAR(up.y, -1, 1e-6);
    // This point lies on the axis, two units past the pivot, and so stays where it is.
    const Engine::Vector3 along = o.MultiplyPoint({1, 0, 5});
    EXPECT_NEAR(along.z, 5, 1e-6);
}

// On the device: the reflection texture shows the scene mirrored in the surface, and nothing from below it.
class PlanarReflectionFrameTest : public GpuFixture {};

// The red cube spans y 3 to 5 and mirrors to -1 to 1, where the green one stands. The green one
// would mirror to 3 to 5, but it lies below the surface and has to be clipped.
TEST_F(PlanarReflectionFrameTest, TheTextureShowsTheMirroredObjectAndClipsWhatIsBelowTheSurface) {
    Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    Engine::GameObject& surface = Engine::GameObject::Create("Water");
    surface.GetTransform().SetPosition({0, 2, 0});
    auto surfaceLook = Unlit({0, 0, 1, 1});
    surface.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(surfaceLook.get());
    auto& helper = surface.AddComponent<ReflectivePlaneHelper>();
    // A red cube above the surface, a green one below it, mirror images of each other about y = 2.
    auto cube = Cube(2);
    auto red = Unlit({1, 0, 0, 1}), green = Unlit({0, 1, 0, 1});
    Place("Above", cube, red, {0, 4, 0}).localBounds = cube->bounds;
    Place("Below", cube, green, {0, 0, 0}).localBounds = cube->bounds;
    Engine::Camera& cam = MakeCamera({0, 5, -10});
    // Needed before the frame runs, since the helper ignores cameras with other names.
    cam.GetGameObject().SetName("SceneCamera");
    cam.GetTransform().SetEulerAngles({20, 0, 0});
    Frames(1);
    Engine::RenderTexture* rt = helper.ReflectionTexture();
    ASSERT_NE(rt, nullptr);
    ASSERT_EQ(rt->Width(), kSide / 2);
    // Where the camera sees a point, in texels of the half-size texture.
    const Engine::Matrix4x4 vp = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
    // Projects with the source camera, not the mirrored one: a reflected object shows at the texel
    // where the source camera would see its mirror position. Dividing by w gives -1 to 1, which is
    // scaled to 0 to 1 and then to the texture's size.
    auto texel = [&](Engine::Vector3 world) {
        const Engine::Vector4 c = vp * Engine::Vector4{world.x, world.y, world.z, 1};
        const int x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(rt->Width()));
        const int y = static_cast<int>((c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(rt->Height()));
        return Bytes(rt->Texel(x, y));
    };
    // The red cube's mirror image stands where the green cube is; the green one is cut off by the surface.
    ExpectColor(texel({0, 0, 0}), {255, 0, 0, 255}, "the red cube mirrored below the surface");
    // Green here would mean that the clip plane had let geometry from below the surface through.
    ExpectColor(texel({0, 4, 0}), {0, 0, 0, 255}, "no mirror image of the green cube");
    // Six units to the side nothing stands in the way, so this shows the clear colour and proves
    // the red above isn't a fill of the whole texture.
    ExpectColor(texel({6, 0, 0}), {0, 0, 0, 255}, "the background beside them");
}

} // namespace
