/*
 * Checks the depth textures that CustomDepthGen makes for a camera. A request with a layer mask
 * renders through a hidden camera with a replacement shader, while a request with a DepthTag draws
 * the registered renderers through a command buffer on the camera itself. Both keep their result
 * until the camera, its projection or the mask changes, or the result grows too old. The first
 * fixture counts renders and attached buffers without a device; the second reads texels back and
 * compares them with computed distances.
 */
#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderLog.h"
#include "engine/render/Screen.h"
#include "engine/render/SystemInfo.h"
#include "foundation/settings/GameQualitySettings.h"
#include "render/depth/CustomDepthGen.h"
#include "render/depth/DepthGenMark.h"
#include "render/depth/WaterDepth.h"
#include "support/EngineFixture.h"
#include "support/GpuFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using BrixFramework::CustomDepthGen;
using BrixFramework::DepthTag;

class CustomDepthTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        // Odd sizes show how the half is rounded: 1001 by 601 gives 500 by 300.
        Engine::Screen::SetResolution(1001, 601);
        shader = std::make_shared<Engine::Shader>();
        shader->SetName(std::string(CustomDepthGen::shaderName));
        // The depth shader is registered under the name that CustomDepthGen uses, and the fixture
        // keeps it alive.
        Engine::Shader::Register(*shader);
        cam = &Engine::GameObject::Create("SceneCamera").AddComponent<Engine::Camera>();
        ground = &Engine::GameObject::Create("Ground").AddComponent<Engine::MeshRenderer>();
    }
    int HiddenRenders() const {
        int n = 0;
        for (const auto& r : Engine::RenderLog::Renders()) {
            // The hidden camera is named after the camera it serves, so this match depends on the
            // name SceneCamera given in SetUp. The log forgets old frames, so the result is not a
            // running total over a long test.
            n += r.cameraName == "DepthCam for SceneCamera" ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<Engine::Shader> shader;
    Engine::Camera* cam = nullptr;
    Engine::MeshRenderer* ground = nullptr;
};

TEST_F(CustomDepthTest, ByCameraAtHalfSizeReusedWhileTheCameraStandsStill) {
    Engine::Texture* depth = CustomDepthGen::GetDepth(cam, 1 << 9);
    ASSERT_NE(depth, Engine::Texture2D::WhiteTexture());
    auto* rt = dynamic_cast<Engine::RenderTexture*>(depth);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->Width(), 500);
    EXPECT_EQ(rt->Height(), 300);
    EXPECT_EQ(rt->Name(), "CustomDepthByCam");
    EXPECT_EQ(rt->Format(), Engine::RenderTextureFormat::RHalf);
    EXPECT_EQ(rt->Depth(), 16);
    EXPECT_EQ(HiddenRenders(), 1);
    EXPECT_EQ(Engine::RenderLog::Renders().back().replacementShader, CustomDepthGen::shaderName);
    EXPECT_EQ(Engine::RenderLog::Renders().back().replacementTag, "RenderType");

    Frames(1);
    // The render of the frame before is still in the log, so a count of 1 means that this request
    // drew nothing new.
    EXPECT_EQ(CustomDepthGen::GetDepth(cam, 1 << 9), depth);
    EXPECT_EQ(HiddenRenders(), 1) << "standing still";
    Engine::Matrix4x4 p = cam->ProjectionMatrix();
    Engine::Vector4 row = p.GetRow(0);
    // Half of the 1e-6 tolerance, so the cached texture still counts as current.
    row[0] += 0.0000005f;
    p.SetRow(0, row);
    cam->SetProjectionMatrix(p);
    CustomDepthGen::GetDepth(cam, 1 << 9);
    EXPECT_EQ(HiddenRenders(), 1) << "a projection change within 1e-6";
    // Added on top of the earlier 5e-7. The step alone is 2e-6 and the sum 2.5e-6, both above the
    // tolerance.
    row[0] += 0.000002f;
    p.SetRow(0, row);
    cam->SetProjectionMatrix(p);
    CustomDepthGen::GetDepth(cam, 1 << 9);
    EXPECT_EQ(HiddenRenders(), 2) << "a projection change above 1e-6";
    CustomDepthGen::GetDepth(cam, 1 << 10);
    EXPECT_EQ(HiddenRenders(), 3) << "another mask";
    cam->GetTransform().SetPosition({0, 0, 1});
    CustomDepthGen::GetDepth(cam, 1 << 10);
    EXPECT_EQ(HiddenRenders(), 4) << "moved";
    Frames(31); // the render log keeps the last two frames
    // Counted again after the wait, because the earlier renders have dropped out of the log by
    // now.
    const int before = HiddenRenders();
    CustomDepthGen::GetDepth(cam, 1 << 10);
    EXPECT_EQ(HiddenRenders(), before + 1) << "a second old";
}

TEST_F(CustomDepthTest, UnsupportedOrSwitchedOffGivesWhite) {
    // A static switch that outlasts the call, so it is put back before the next check; otherwise
    // that one would get white for the wrong reason.
    CustomDepthGen::ForceDisable = true;
    EXPECT_EQ(CustomDepthGen::GetDepth(cam, -1), Engine::Texture2D::WhiteTexture());
    CustomDepthGen::ForceDisable = false;
    EXPECT_EQ(CustomDepthGen::GetDepth(nullptr, -1), Engine::Texture2D::WhiteTexture());
    EXPECT_EQ(CustomDepthGen::GetDepth(cam, DepthTag::Player), Engine::Texture2D::WhiteTexture())
        << "no renderers registered";
    CustomDepthGen::ResetForTests();
    // Depth can be made with either format, so both are switched off to reach the unsupported
    // case.
    Engine::SystemInfo::SetRenderTextureFormatSupported(Engine::RenderTextureFormat::RHalf, false);
    Engine::SystemInfo::SetRenderTextureFormatSupported(Engine::RenderTextureFormat::Depth, false);
    EXPECT_FALSE(CustomDepthGen::SupportDepthGen());
}

TEST_F(CustomDepthTest, TheCommandBufferIsDetachedWhileTheCameraStandsStill) {
    // The mark registers the renderer under the Ground tag; a tag without renderers would give the
    // white texture.
    ground->GetGameObject().AddComponent<BrixFramework::DepthGenMark>();
    // Attached in the first frame, detached from the second, attached again for one frame each second.
    std::string pattern;
    // 75 frames cover two and a half of the one-second periods, which gives three attached frames:
    // the first one and two refreshes.
    for (int frame = 0; frame < 75; ++frame) {
        Engine::Texture* depth = CustomDepthGen::GetDepth(cam, DepthTag::Ground);
        EXPECT_EQ(depth->Name(), "CustomDepthByCmdBuf");
        pattern += cam->CommandBufferCount() == 1 ? 'A' : '.';
        if (frame == 0) {
            // A second request in the frame that redrew keeps the buffer attached.
            EXPECT_EQ(CustomDepthGen::GetDepth(cam, DepthTag::Ground), depth);
            EXPECT_EQ(cam->CommandBufferCount(), 1);
        }
        Frames(1);
    }
    // One frame is enough to fill the texture, so the buffer is off again in the second.
    EXPECT_EQ(pattern.substr(0, 2), "A.");
    EXPECT_EQ(std::count(pattern.begin(), pattern.end(), 'A'), 3) << pattern;
    EXPECT_EQ(pattern.find("AA"), std::string::npos) << pattern;
    // The search starts at index 1 to skip the first frame. A refresh before frame 29 would mean
    // that the cache was dropped too early.
    EXPECT_GE(pattern.find('A', 1), 29u) << pattern;

    const auto buffers = cam->GetCommandBuffers(Engine::CameraEvent::BeforeForwardOpaque);
    EXPECT_TRUE(buffers.empty());
    Frames(1);
    CustomDepthGen::GetDepth(cam, DepthTag::Ground);
    cam->GetTransform().SetPosition({1, 0, 0});
    // The camera moved after the request above, in the same frame. The cached result must not be
    // reused just because it was already asked for in this frame.
    CustomDepthGen::GetDepth(cam, DepthTag::Ground);
    ASSERT_EQ(cam->CommandBufferCount(), 1) << "moving redraws";
}

TEST_F(CustomDepthTest, RegisteringUnderAnotherTagMovesTheRenderer) {
    CustomDepthGen::RegisterToDepthLayer(DepthTag::Ground, ground);
    // A renderer belongs to one tag at a time, so this second call also takes it out of the Ground
    // list.
    CustomDepthGen::RegisterToDepthLayer(DepthTag::Player, ground);
    EXPECT_TRUE(CustomDepthGen::GetDepthLayerRdList(DepthTag::Ground)->empty());
    EXPECT_EQ(CustomDepthGen::GetDepthLayerRdList(DepthTag::Player)->size(), 1u);
    CustomDepthGen::UnRegisterFromDepthLayer(DepthTag::Player, ground);
    EXPECT_TRUE(CustomDepthGen::GetDepthLayerRdList(DepthTag::Player)->empty());
    // A null renderer is ignored and leaves no empty entry in the list.
    CustomDepthGen::RegisterToDepthLayer(DepthTag::Ground, nullptr);
    EXPECT_TRUE(CustomDepthGen::GetDepthLayerRdList(DepthTag::Ground)->empty());
}

TEST_F(CustomDepthTest, ASceneChangeDropsTheCache) {
    CustomDepthGen::GetDepth(cam, -1);
    ASSERT_NE(CustomDepthGen::ItemOf(*cam), nullptr);
    // Loaded additively so that the old scene and its camera live on. The change of active scene
    // is then the only reason for the cache to go.
    Engine::Scene& next = Engine::SceneManager::CreateScene("Next", Engine::LoadSceneMode::Additive);
    Engine::SceneManager::SetActiveScene(next);
    EXPECT_EQ(CustomDepthGen::ItemOf(*cam), nullptr);
    // The hidden camera's object disappears with the next step, whereas its cache entry is gone at
    // once.
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("DepthCam for SceneCamera"), nullptr);
}

TEST_F(CustomDepthTest, WaterFollowsTheQualityLevel) {
    Engine::LayerMask::SetLayerName(9, "Ground");
    Engine::GameObject& water = Engine::GameObject::Create("Water");
    water.GetTransform().SetPosition({0, 0, 5});
    auto& r = water.AddComponent<Engine::MeshRenderer>();
    auto material = std::make_shared<Engine::Material>(nullptr);
    // The material is in place before WaterDepth is added, because the component turns the keyword
    // on as soon as it is added.
    r.SetSharedMaterial(material.get());
    auto& depth = water.AddComponent<BrixFramework::WaterDepth>();
    EXPECT_TRUE(depth.isDepthEnabled);
    EXPECT_TRUE(material->IsKeywordEnabled("_USEDEPTHALPHA_ON"));
    Frames(1);
    ASSERT_NE(material->GetTexture("_DepthMap"), nullptr);
    EXPECT_EQ(material->GetTexture("_DepthMap")->Name(), "CustomDepthByCam");

    // The change reaches the component directly, without a frame in between.
    GameQualitySettings::SetGameQuality(GameQualitySettings::QualityFast);
    EXPECT_FALSE(depth.isDepthEnabled);
    EXPECT_FALSE(material->IsKeywordEnabled("_USEDEPTHALPHA_ON"));
}

// On the device: the depth texture holds each object's distance over the far plane, as grey.
class CustomDepthFrameTest : public GpuFixture {
protected:
    void SetUp() override {
        GpuFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        CustomDepthGen::ResetForTests();
        shader = std::make_shared<Engine::Shader>();
        shader->SetName(std::string(CustomDepthGen::shaderName));
        // The replacement shader takes over objects whose RenderType tag has the same value as its
        // own, so this tag and the one on the cubes' shader must agree.
        shader->tags["RenderType"] = "Opaque";
        Engine::Shader::Register(*shader);
        look = std::make_shared<Engine::Shader>();
        look->SetName("Unlit/Color");
        look->tags["RenderType"] = "Opaque";
        material = std::make_shared<Engine::Material>(look.get());
        material->SetMainColor({1, 0, 0, 1});
        // A cube of side 2 reaches 1 unit to each side of its centre, so centres at depths 6 and
        // 15 put the front faces at 5 and 14.
        cube = Cube(2);
        // Front faces 5 and 14 ahead of the camera, left and right of the centre.
        nearCube = &Place("Near", cube, material, {-2, 0, 6});
        farCube = &Place("Far", cube, material, {2, 0, 15});
        for (Engine::MeshRenderer* r : {nearCube, farCube}) {
            r->localBounds = cube->bounds;
        }
        cam = &MakeCamera({0, 0, 0}, Engine::Color::White());
        cam->GetGameObject().SetName("MainCamera");
        // Grey divides by this same 20, so the two values must change together.
        cam->farClipPlane = 20;
    }
    void TearDown() override {
        // The generator lets go of its textures and cameras before the device fixture shuts down.
        CustomDepthGen::ResetForTests();
        GpuFixture::TearDown();
    }
    // The grey of the depth texture where the camera sees `world`, in 0..255 steps.
    int DepthAt(Engine::Texture& depth, Engine::Vector3 world) const {
        // Projects the point as the camera does: division by w gives -1 to 1, which is then scaled
        // to 0 to 1 and to texels. A point on the view axis lands in the middle, at half the
        // width. The point must lie in view, or the texel falls outside the texture.
        const Engine::Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        const Engine::Vector4 c = vp * Engine::Vector4{world.x, world.y, world.z, 1};
        const int x = static_cast<int>((c[0] / c[3] * 0.5f + 0.5f) * static_cast<float>(depth.Width()));
        const int y = static_cast<int>((c[1] / c[3] * 0.5f + 0.5f) * static_cast<float>(depth.Height()));
        // The cast throws if the texture is not a render texture, so callers first make sure that
        // they did not get the white one. One channel is enough, as the depth is written as grey.
        return Bytes(dynamic_cast<Engine::RenderTexture&>(depth).Texel(x, y))[0];
    }
    // Distance over the far plane, as grey.
    static int Grey(Engine::Vector3 world) {
        // The length of the vector is the distance to the camera only because the camera stands at
        // the origin. For (-2, 0, 5) it is about 5.39, which gives 69; for (2, 0, 14) it is about
        // 14.14, which gives 180.
        return static_cast<int>(std::lround(world.Magnitude() / 20 * 255));
    }

    std::shared_ptr<Engine::Shader> shader, look;
    std::shared_ptr<Engine::Material> material;
    std::shared_ptr<Engine::Mesh> cube;
    Engine::MeshRenderer* nearCube = nullptr;
    Engine::MeshRenderer* farCube = nullptr;
    Engine::Camera* cam = nullptr;
};

TEST_F(CustomDepthFrameTest, TheHiddenCameraRendersTheDistanceOfEachObject) {
    Engine::Texture* depth = CustomDepthGen::GetDepth(cam, -1);
    ASSERT_NE(depth, Engine::Texture2D::WhiteTexture());
    ASSERT_EQ(depth->Width(), kSide / 2);
    EXPECT_NEAR(DepthAt(*depth, {-2, 0, 5}), Grey({-2, 0, 5}), 4) << "the near cube";
    EXPECT_NEAR(DepthAt(*depth, {2, 0, 14}), Grey({2, 0, 14}), 4) << "the far cube";
    // The cubes reach no higher than 1, so at height 6 the point shows only the background.
    EXPECT_NEAR(DepthAt(*depth, {0, 6, 14}), 255, 1) << "nothing: the white background";
}

TEST_F(CustomDepthFrameTest, TheCommandBufferDrawsTheDistanceOfTheRegisteredRenderersOnly) {
    CustomDepthGen::RegisterToDepthLayer(DepthTag::Ground, nearCube);
    Engine::Texture* depth = CustomDepthGen::GetDepth(cam, DepthTag::Ground);
    ASSERT_NE(depth, Engine::Texture2D::WhiteTexture());
    // The command buffer draws when the camera renders, so the texture holds nothing to read until
    // a frame has passed.
    Frames(1);
    EXPECT_NEAR(DepthAt(*depth, {-2, 0, 5}), Grey({-2, 0, 5}), 4) << "the registered near cube";
    // The far cube is in the camera's view all the same; only its missing registration keeps it
    // out of the depth texture.
    EXPECT_NEAR(DepthAt(*depth, {2, 0, 14}), 255, 1) << "the far cube is not registered";
}

} // namespace
