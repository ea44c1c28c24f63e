/*
 * Checks what cameras draw, in which order, and which callbacks and command buffers run on the
 * way. The tests build small scenes, render them through a direct call or a whole frame, then
 * compare the names, counts and events kept in RenderLog. Hooks and Effect append to one shared
 * list, which SetUp empties, so callback order can be compared as text. Code that reads entry 0 of
 * the log after another direct render clears the log first, while code that runs several frames
 * reads the last entry.
 */
#include "RenderFixture.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PreRenderHandler.h"
#include "engine/render/RenderImageHandler.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RenderTexturePool.h"

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Lives outside the fixture so that Hooks and Effect can reach it, and therefore outlives each
// test: entries left by one would break the comparisons of the next.
std::vector<std::string> calls;

// Records its render calls; `nested` runs inside its pre-render call.
class Hooks : public Behaviour, public RenderHandler {
public:
    std::string_view TypeName() const override { return "Hooks"; }
    std::function<void()> nested;
    void OnPreCull() override { calls.push_back(Name() + ".precull"); }
    // Camera::Current() is dereferenced unchecked, so this must be called while a camera renders.
    // An object gives one entry per camera that draws it, such as rock.will(first) and then
    // rock.will(main).
    void OnWillRenderObject() override {
        calls.push_back(Name() + ".will(" + Camera::Current()->GetGameObject().Name() + ")");
    }
    // Records itself before running `nested`, so the entries of a nested render stand between this
    // object's .pre and .post. The check matters because calling an empty std::function throws.
    void OnPreRender() override {
        calls.push_back(Name() + ".pre");
        if (nested) {
            nested();
        }
    }
    void OnPostRender() override { calls.push_back(Name() + ".post"); }
};

class Effect : public Behaviour, public RenderImageHandler {
public:
    std::string_view TypeName() const override { return "Effect"; }
    // Copies no pixels. It only notes how the driver linked the chain: the source's width, and the
    // destination's name or "screen" when the destination is null.
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        calls.push_back(Name() + ".image(" + std::to_string(source->Width()) + "," +
                        (destination != nullptr ? destination->Name() : "screen") + ")");
    }
};

class RenderDriverTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        calls.clear();
        shared = std::make_shared<Material>(Shader::Find("Diffuse"));
        shared->SetName("Rock");
    }

    // The object has no mesh, so its bounds are set by hand to give culling a box to test. It
    // still counts as a draw, with 0 vertices and 0 triangles; tests that need a mesh add a
    // MeshFilter to the returned renderer's object.
    MeshRenderer& MakeRenderer(std::string_view name, Vector3 at, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.SetLayer(layer);
        auto& r = go.AddComponent<MeshRenderer>();
        r.localBounds = {{0, 0, 0}, {1, 1, 1}};
        r.SetSharedMaterial(shared.get());
        return r;
    }

    static std::vector<std::string> Drawn(const RenderLog::CameraRender& r) {
        std::vector<std::string> names;
        for (const auto& d : r.draws) {
            names.push_back(d.renderer->GetGameObject().Name());
        }
        return names;
    }

    std::shared_ptr<Material> shared;
};

} // namespace

// The camera stands at the origin looking along +z. At distance 10 its 60 degree, 4:3 view reaches
// 7.7 units to each side, so "off" at x = 20 falls outside. The mask lets through layers 0 and 3,
// which drops "hiddenLayer" on 5. "farLayer3" at 60 passes the mask but lies beyond its layer's
// limit of 50, while "nearLayer3" at 40 is within it.
TEST_F(RenderDriverTest, CullingByLayerFrustumDistanceAndLod) {
    Camera& cam = MakeCamera("cam");
    cam.cullingMask = (1 << 0) | (1 << 3);
    MakeRenderer("ahead", {0, 0, 10});
    MakeRenderer("behind", {0, 0, -10});
    MakeRenderer("hiddenLayer", {0, 0, 10}, 5);
    MakeRenderer("farLayer3", {0, 0, 60}, 3);
    MakeRenderer("nearLayer3", {0, 0, 40}, 3);
    MakeRenderer("edge", {0, 0, 10}).localBounds = {{-6.5f, 0, 0}, {1, 1, 1}}; // reaches into the view
    MakeRenderer("off", {20, 0, 10});
    cam.layerCullDistances[3] = 50;

    MeshRenderer& high = MakeRenderer("lodHigh", {0, 0, 10});
    MeshRenderer& low = MakeRenderer("lodLow", {0, 0, 10});
    GameObject& group = GameObject::Create("group");
    group.GetTransform().SetPosition({0, 0, 10});
    auto& lod = group.AddComponent<LODGroup>();
    lod.size = 4;
    // The number in each level is the relative height it needs: 0.346 misses 0.5 but clears 0.01.
    lod.SetLODs({{0.5f, {&high}}, {0.01f, {&low}}});
    // Height 4 at distance 10 with a 60 degree view: 4 / (20 tan 30) = 0.346, so the low level shows.
    EXPECT_NEAR(lod.RelativeHeight(cam), 4 / (20 * std::tan(std::numbers::pi_v<float> / 6)), 1e-5);

    cam.Render();
    ASSERT_EQ(RenderLog::Renders().size(), 1u);
    EXPECT_EQ(Drawn(RenderLog::Renders()[0]),
              (std::vector<std::string>{"ahead", "nearLayer3", "edge", "lodLow"}));

    // Forcing level 0 overrides the measured height. The log is cleared so that entry 0 is the new
    // render, and "lodHigh" comes last because "lodLow", the only renderer made after it, is now
    // hidden.
    lod.ForceLOD(0);
    RenderLog::Clear();
    cam.Render();
    EXPECT_EQ(Drawn(RenderLog::Renders()[0]).back(), "lodHigh");
}

// "main" is made first but renders second, since cameras go by depth, 0 before 1. "mirror" is
// disabled, so the frame skips it and it renders only from main's pre-render call. "first" has no
// Hooks, so all it leaves is the rock's entry.
TEST_F(RenderDriverTest, CallbackOrderOfFrameAndNestedRenders) {
    Camera& main = MakeCamera("main");
    main.depth = 1;
    main.GetGameObject().AddComponent<Hooks>();
    Camera& first = MakeCamera("first");
    first.depth = 0;
    Camera& mirror = MakeCamera("mirror");
    mirror.SetEnabled(false);
    mirror.GetGameObject().AddComponent<Hooks>();
    MakeRenderer("rock", {0, 0, 5}).GetGameObject().AddComponent<Hooks>();
    main.GetGameObject().GetComponent<Hooks>()->nested = [&] { mirror.Render(); };

    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"rock.will(first)", "main.precull", "rock.will(main)",
                                               "main.pre", "mirror.precull", "rock.will(mirror)",
                                               "mirror.pre", "mirror.post", "main.post"}));
    std::vector<std::pair<std::string, int>> order;
    for (const auto& r : RenderLog::Renders()) {
        order.emplace_back(r.cameraName, r.nesting);
    }
    // A render is recorded when it draws, after its pre-render call, so the nested one comes first.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, int>>{{"first", 0}, {"mirror", 1}, {"main", 0}}));
    EXPECT_EQ(Camera::Current(), nullptr);

    // A camera that renders itself from its own callback stops at the nesting limit.
    main.GetGameObject().GetComponent<Hooks>()->nested = [&] { main.Render(); };
    calls.clear();
    main.Render();
    // The outer render counts towards the limit: eight renders reach their pre-render call, and
    // the one requested by the eighth stops before its own.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "main.pre"), 8);
}

// Each draw records its sub-mesh's vertices and triangles: a further material draws the last sub-mesh
// again, a command buffer draws the sub-mesh it names, and a mesh of unknown sub-meshes counts all its
// vertices and no triangles.
TEST_F(RenderDriverTest, DrawsRecordTheVerticesAndTrianglesOfTheirSubMesh) {
    Camera& cam = MakeCamera("cam");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertexCount = 10;
    mesh->subMeshes = {{4, 2}, {6, 5}};
    MeshRenderer& rock = MakeRenderer("rock", {0, 0, 5});
    rock.GetGameObject().AddComponent<MeshFilter>().sharedMesh = mesh.get();
    rock.SetSharedMaterials({shared.get(), shared.get(), shared.get()});
    auto plain = std::make_shared<Mesh>();
    plain->vertexCount = 24;
    MeshRenderer& box = MakeRenderer("box", {0, 0, 5});
    box.GetGameObject().AddComponent<MeshFilter>().sharedMesh = plain.get();
    MakeRenderer("empty", {0, 0, 5});
    auto buffer = std::make_shared<CommandBuffer>();
    buffer->DrawRenderer(&rock, shared.get(), 1);
    cam.AddCommandBuffer(CameraEvent::AfterForwardOpaque, buffer);
    Frames(1);
    ASSERT_EQ(RenderLog::Renders().size(), 1u);
    std::vector<std::pair<int, int>> counts;
    for (const auto& d : RenderLog::Renders()[0].draws) {
        counts.emplace_back(d.vertices, d.triangles);
    }
    // In order: rock's three materials give {4, 2}, {6, 5} and {6, 5}; "box" gives its 24
    // vertices; "empty", without a mesh filter, gives zeros; the buffer's draw comes last because
    // its event follows the opaque draws.
    EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{4, 2}, {6, 5}, {6, 5}, {24, 0}, {0, 0}, {6, 5}}));
    mesh->subMeshes.clear();
    EXPECT_EQ(RenderLog::Renders()[0].draws[0].triangles, 2) << "kept as drawn";
}

TEST_F(RenderDriverTest, CommandBuffersRunOnlyWhileAttached) {
    Camera& cam = MakeCamera("cam");
    auto target = std::make_shared<RenderTexture>(8, 8, 0);
    auto buffer = std::make_shared<CommandBuffer>();
    buffer->name = "depth";
    // A negative size divides the camera's: -2 turns 800 x 600 into 400 x 300. The texture must be
    // taken before the commands that look it up by name, and no release is recorded, so it is up
    // to the camera's render to return it.
    buffer->GetTemporaryRT("_Tmp", -2, -2);
    buffer->SetRenderTarget(PropertyId("_Tmp"));
    buffer->ClearRenderTarget(true, true, Color(1, 0, 0, 1));
    buffer->Blit(PropertyId("_Tmp"), target.get());
    buffer->SetGlobalVector("_WindParams", {1, 2, 3, 4});
    auto quad = std::make_shared<Mesh>();
    quad->SetName("Quad");
    buffer->DrawMesh(quad.get(), Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), {1, 1, 1}), shared.get());
    EXPECT_TRUE(RenderLog::CommandBufferRuns().empty()) << "recording runs nothing";
    EXPECT_TRUE(RenderLog::MeshDraws().empty());

    cam.AddCommandBuffer(CameraEvent::BeforeForwardOpaque, buffer);
    // One buffer on two events runs twice in a frame, which is where the two blits and two mesh
    // draws below come from.
    cam.AddCommandBuffer(CameraEvent::AfterEverything, buffer);
    Frames(1);
    ASSERT_EQ(RenderLog::Renders().size(), 1u);
    using Run = std::pair<CameraEvent, std::string>;
    EXPECT_EQ(RenderLog::Renders()[0].commandBuffers,
              (std::vector<Run>{{CameraEvent::BeforeForwardOpaque, "depth"},
                                {CameraEvent::AfterEverything, "depth"}}));
    EXPECT_EQ(Shader::GetGlobalVector("_WindParams"), (Vector4{1, 2, 3, 4}));
    // The red is cleared into the temporary and then blitted to the target, so this fails if
    // either command is lost or they run in the wrong order.
    EXPECT_EQ(target->Texel(3, 3), Color(1, 0, 0, 1));
    ASSERT_EQ(RenderLog::Blits().size(), 2u);
    EXPECT_EQ(RenderLog::Blits()[0].sourceWidth, 400) << "-2 is half the camera's width";
    EXPECT_EQ(RenderTexturePool::Outstanding(), 0) << "the temporary ends with the camera's render";
    ASSERT_EQ(RenderLog::MeshDraws().size(), 2u) << "one mesh draw per run";
    EXPECT_EQ(RenderLog::MeshDraws()[0].mesh.Get(), quad.get());
    EXPECT_EQ(RenderLog::MeshDraws()[0].position, (Vector3{1, 2, 3}));
    EXPECT_EQ(RenderLog::MeshDraws()[0].camera.Get(), &cam);
    Graphics::DrawMesh(quad.get(), {0, 1, 0}, Quaternion::Identity(), shared.get(), 5);
    EXPECT_EQ(RenderLog::MeshDraws().back().layer, 5);
    EXPECT_EQ(RenderLog::MeshDraws().back().material.shader, "Diffuse");

    cam.RemoveCommandBuffer(CameraEvent::AfterEverything, buffer.get());
    Frames(1);
    EXPECT_EQ(RenderLog::Renders().back().commandBuffers,
              (std::vector<Run>{{CameraEvent::BeforeForwardOpaque, "depth"}}));
    cam.RemoveCommandBuffers(CameraEvent::BeforeForwardOpaque);
    Frames(1);
    EXPECT_TRUE(RenderLog::Renders().back().commandBuffers.empty());
    // Depth-texture events run only when the camera asks for a depth texture.
    cam.AddCommandBuffer(CameraEvent::BeforeDepthTexture, buffer);
    Frames(1);
    EXPECT_TRUE(RenderLog::Renders().back().commandBuffers.empty());
    cam.depthTextureMode = static_cast<int>(DepthTextureMode::Depth);
    Frames(1);
    EXPECT_EQ(RenderLog::Renders().back().commandBuffers.size(), 1u);
    EXPECT_EQ(RenderTexturePool::GetReport().leakFrames, 0);
}

TEST_F(RenderDriverTest, CameraEventsFollowTheRenderingPath) {
    Camera& cam = MakeCamera("cam");
    cam.depthTextureMode =
        static_cast<int>(DepthTextureMode::Depth) | static_cast<int>(DepthTextureMode::DepthNormals);
    auto buffer = std::make_shared<CommandBuffer>();
    // Relies on the events being numbered without gaps from 0 to AfterEverything. The buffer holds
    // no commands, yet its runs are still logged.
    for (int e = 0; e <= static_cast<int>(CameraEvent::AfterEverything); ++e) {
        cam.AddCommandBuffer(static_cast<CameraEvent>(e), buffer);
    }
    auto order = [&] {
        Frames(1);
        std::vector<int> events;
        for (const auto& run : RenderLog::Renders().back().commandBuffers) {
            events.push_back(static_cast<int>(run.first));
        }
        return events;
    };
    // Forward runs 15 of the 21 events, leaving out 4 to 9. Deferred runs them all, but not in
    // numeric order: 4 and 5 come before 0 to 3.
    const std::vector<int> forward{0, 1, 2, 3, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::vector<int> deferred{4, 5, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    const std::pair<RenderingPath, const std::vector<int>*> cases[] = {
        {RenderingPath::UsePlayerSettings, &forward}, {RenderingPath::Forward, &forward},
        {RenderingPath::VertexLit, &forward},         {RenderingPath::DeferredShading, &deferred},
        {RenderingPath::DeferredLighting, &deferred},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(path));
        cam.renderingPath = path;
        EXPECT_EQ(order(), *expected);
    }
    Camera& copy = MakeCamera("copy");
    // The loop leaves `cam` on DeferredLighting, its last case, so the copy also shows that this
    // path resolves to DeferredShading.
    copy.CopyFrom(cam);
    EXPECT_EQ(copy.ActualRenderingPath(), RenderingPath::DeferredShading);
}

TEST_F(RenderDriverTest, ImageEffectsChainAndReplacementShader) {
    Camera& cam = MakeCamera("cam");
    auto target = std::make_shared<RenderTexture>(200, 100);
    target->SetName("target");
    cam.targetTexture = target.get();
    cam.GetGameObject().AddComponent<Effect>();
    cam.GetGameObject().AddComponent<Effect>();
    cam.Render();
    ASSERT_EQ(calls.size(), 2u);
    // The 16 characters compared end with the start of the temporary texture's name; the rest is
    // left open. The width is the target's 200, not the screen's 800, and only the last effect
    // writes to the target itself.
    EXPECT_EQ(calls[0].substr(0, 16), "cam.image(200,Te");
    EXPECT_EQ(calls[1], "cam.image(200,target)");
    EXPECT_EQ(RenderTexturePool::Outstanding(), 0);

    // Replacement by "RenderType": only renderers whose shader has a listed value draw.
    auto opaque = std::make_shared<Shader>();
    auto cutout = std::make_shared<Shader>();
    auto replacement = std::make_shared<Shader>();
    opaque->tags["RenderType"] = "Opaque";
    cutout->tags["RenderType"] = "TransparentCutout";
    replacement->SetName("DepthOnly");
    // The tag lists two values parted by a space. "Opaque" is among them and "TransparentCutout"
    // is not, so the second material's renderer is skipped.
    replacement->tags["RenderType"] = "Opaque Tree";
    auto a = std::make_shared<Material>(opaque.get());
    auto b = std::make_shared<Material>(cutout.get());
    MakeRenderer("a", {0, 0, 5}).SetSharedMaterial(a.get());
    MakeRenderer("b", {0, 0, 5}).SetSharedMaterial(b.get());
    RenderLog::Clear();
    cam.RenderWithShader(replacement.get(), "RenderType");
    EXPECT_EQ(Drawn(RenderLog::Renders()[0]), (std::vector<std::string>{"a"}));
    EXPECT_EQ(RenderLog::Renders()[0].replacementShader, "DepthOnly");
    RenderLog::Clear();
    cam.RenderWithShader(replacement.get(), "");
    EXPECT_EQ(Drawn(RenderLog::Renders()[0]), (std::vector<std::string>{"a", "b"}));
}
