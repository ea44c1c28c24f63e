/*
 * Drives BrixShaderModule through its warm-up, in which shaders are gathered by name and materials
 * with their keyword variants are drawn for the main camera over several frames. Routines run on
 * the fixture's QBehaviour host: a test starts one, steps frames until the done flag is set, and
 * meanwhile copies the draws out of RenderLog. The assets come either from objects made in the
 * test or from a packed bundle, whose variant collection is prepared first. The last test compiles
 * a collection on a real device and counts the programs.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ShaderVariantCollection.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraList.h"
#include "engine/render/DeviceResources.h"
#include "engine/render/RenderLog.h"
#include "foundation/QBehaviour.h"
#include "foundation/loaders/LoaderAsset.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderFile.h"
#include "foundation/settings/GameConst.h"
#include "render/BrixShaderModule.h"
#include "support/GpuFixture.h"
#include "support/LogCapture.h"
#include "support/ServicesFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using BrixFramework::BrixShaderModule;
using Engine::RenderLog;

constexpr const char* kMatCap = "BrixShader/Character/CharacterMatCap";

// The assets are taken by value because the routine outlives the call that starts it. The module
// and the flag are references, so both must live until the routine ends; here they belong to the
// fixture.
Engine::Routine RunWarmUp(BrixShaderModule& module, std::vector<Engine::Asset*> assets, bool& done) {
    co_await module.WarmUp(std::move(assets));
    done = true;
}

// Wraps a routine so that its end can be seen from outside: the flag is set only after the inner
// routine has run to completion.
Engine::Routine RunToDone(Engine::Routine routine, bool& done) {
    co_await std::move(routine);
    done = true;
}

// The same file that WriteMoreContent writes as Shaders/Warm.shadervariants, named here with its
// project prefix.
constexpr const char* kVariants = "Assets/BundleResources/Shaders/Warm.shadervariants";

// A camera rig with its main camera, a module, shaders and materials made here, and a packed shader bundle:
// two shaders of one name around a scene shader, a material of each shader, and a variant collection.
class ShaderWarmUpTest : public ServicesFixture {
protected:
    void WriteMoreContent(const std::filesystem::path& source) override {
        // The files a and c share one shader name and differ only in their property, so a test can
        // tell which of them the module kept.
        WriteText(source / "res/shaders/a.shader", R"({"name": "Game/Water", "properties": ["_First"]})");
        WriteText(source / "res/shaders/b.shader", R"({"name": "BrixShader/Scene/SceneCommon"})");
        WriteText(source / "res/shaders/c.shader", R"({"name": "Game/Water", "properties": ["_Later"]})");
        WriteText(source / "res/shaders/d.mat", R"({"shader": "BrixShader/Scene/SceneCommon"})");
        WriteText(source / "res/shaders/e.mat", R"({"shader": "Game/Water"})");
        // Ice is listed here without a shader file in the bundle, so the collection can name a
        // shader that the bundle does not bring.
        WriteText(source / "Shaders/Warm.shadervariants",
                  R"({"variants": [{"shader": "Game/Water", "keywords": ["FOG_LINEAR", "LIGHTMAP_ON"]},
                                   {"shader": "Game/Ice", "keywords": []}]})");
        // The order of the assets matters: c.shader comes after a.shader, which makes it the later
        // shader of that name.
        WriteText(source / "layout.json",
                  R"({"bundles": [{"name": "res/shaders/shaderbundle.q", "assets": ["res/shaders/a.shader",
                      "res/shaders/b.shader", "res/shaders/c.shader", "res/shaders/d.mat",
                      "res/shaders/e.mat"]}]})");
    }
    void SetUp() override {
        ServicesFixture::SetUp();
        Engine::GameObject& rig = Engine::GameObject::Create("Cameras");
        Engine::GameObject& cam = Engine::GameObject::Create("Main");
        cam.GetTransform().SetParent(&rig.GetTransform());
        camera = &cam.AddComponent<Engine::Camera>();
        // Draws are expected one unit inside the far plane, so 101 gives the round depth of 100.
        camera->farClipPlane = 101;
        Engine::CameraList::SetRigMain(camera);
        host = &rig.AddComponent<QBehaviour>();
        module = BrixShaderModule::CreateBrixShaderModule();
        // Cleared last, so the log holds nothing from the setup itself.
        RenderLog::Clear();
    }
    void TearDown() override {
        // The module goes first, while the services are still up.
        module.reset();
        ServicesFixture::TearDown();
    }
    Engine::Shader* MakeShader(const std::string& name) {
        // The fixture keeps a shared owner for each shader because the tests and the module's
        // asset list use plain pointers. Growth of the vector moves the owners, not the shaders,
        // so those pointers stay valid.
        auto& s = shaders.emplace_back(std::make_shared<Engine::Shader>());
        s->SetName(name);
        return s.get();
    }
    Engine::Material* MakeMaterial(Engine::Shader* shader) {
        return materials.emplace_back(std::make_shared<Engine::Material>(shader)).get();
    }
    void Start(std::vector<Engine::Asset*> assets) {
        // Runs up to the routine's first wait before it returns. The done flag is not reset here,
        // so a test that starts a second run must clear it first.
        host->StartRoutine(RunWarmUp(*module, std::move(assets), done));
    }
    // Keeps the draws the log has not handed out yet (it keeps only recent frames).
    void Collect() {
        for (const auto& d : RenderLog::MeshDraws()) {
            // Frames up to lastFrame count as fully collected. After a collection in frame 7,
            // draws added later to frame 7 would be skipped, so the log is read once per step,
            // when the frame's draws are complete.
            if (d.frame > lastFrame) {
                draws.push_back(d);
            }
        }
        if (!draws.empty()) {
            lastFrame = draws.back().frame;
        }
    }
    // Steps frames until the warm-up is done, collecting its draws.
    void RunToEnd(int maxFrames) {
        // Catches draws made while the routine was being started, before any frame was stepped.
        Collect();
        // The limit turns a warm-up that never ends into a failed check on the done flag instead
        // of an endless loop.
        for (int i = 0; i < maxFrames && !done; ++i) {
            Frames(1);
            Collect();
        }
    }
    std::map<int, int> DrawsPerFrame() const {
        std::map<int, int> perFrame;
        for (const auto& d : draws) {
            ++perFrame[d.frame];
        }
        return perFrame;
    }

    std::vector<RenderLog::MeshDraw> draws;
    // Starts at -1 so that draws of frame 0 are collected as well.
    int lastFrame = -1;

    // The routines' host.
    QBehaviour* host = nullptr;
    Engine::Camera* camera = nullptr;
    std::shared_ptr<BrixShaderModule> module;
    std::vector<std::shared_ptr<Engine::Shader>> shaders;
    std::vector<std::shared_ptr<Engine::Material>> materials;
    bool done = false;
};

TEST_F(ShaderWarmUpTest, OutsideBundleModeInitCompletesAtOnce) {
    // Loading original prefabs switches bundle mode off, so Init has no bundle to wait for and
    // completes within StartRoutine: no loader is made and nothing is drawn.
    Engine::PlayerPrefs::SetInt(LuaEngine::GameConst::LoadOriginalPrefab, 1);
    host->StartRoutine(module->Init());
    EXPECT_TRUE(module->HasInitCompleted);
    EXPECT_EQ(module->_shaderLoader, nullptr);
    EXPECT_TRUE(RenderLog::MeshDraws().empty());
}

TEST_F(ShaderWarmUpTest, BundleModeWarmsTheCollectionThenTheBundleAndRereadsItAfterAPatch) {
    module->ShaderVariantsPath = kVariants;
    LogCapture log;
    host->StartRoutine(RunToDone(module->Init(), done));
    // No frame has been stepped yet, so the message proves that the collection is warmed before
    // the routine's first wait.
    const auto entries = log.Take();
    EXPECT_TRUE(std::ranges::any_of(entries, [](const LogCapture::Entry& e) {
        return e.message ==
               std::string("shader variants warmed up from ") + kVariants + ": 2 variants of 2 shaders";
    }));
    // The keywords are given in the opposite order to the file, as order makes no difference. A
    // subset is another variant: FOG_LINEAR alone was not listed and so is not prepared.
    EXPECT_TRUE(Engine::Shader::IsVariantPrepared("Game/Water", {"LIGHTMAP_ON", "FOG_LINEAR"}));
    EXPECT_TRUE(Engine::Shader::IsVariantPrepared("Game/Ice", {}));
    EXPECT_FALSE(Engine::Shader::IsVariantPrepared("Game/Water", {"FOG_LINEAR"}));
    EXPECT_TRUE(module->_shaderDict.empty()); // the bundle's assets arrive in a later frame
    RunToEnd(40);
    ASSERT_TRUE(done);
    EXPECT_TRUE(module->HasInitCompleted);
    ASSERT_NE(module->GetShader("Game/Water"), nullptr);
    // Only c.shader has this property, so the later shader of the bundle has replaced the earlier
    // one.
    EXPECT_TRUE(module->GetShader("Game/Water")->HasProperty("_Later"));
    EXPECT_NE(module->GetShader("BrixShader/Scene/SceneCommon"), nullptr);
    // The scene material's base and 4 variants drawn 1 + 2 + 3 + 4 times, then the water base and its copy.
    EXPECT_EQ(draws.size(), 1u + 10u + 2u);
    for (const auto& [frame, n] : DrawsPerFrame()) {
        EXPECT_LE(n, BrixShaderModule::MaxDrawsPerFrame + 1) << frame;
    }
    // The collection object is gone; its loader stays.
    auto collection = Quern::LoaderFactory::LoadFile("Shaders/Warm.shadervariants", Quern::LoaderMode::Sync);
    EXPECT_EQ(collection->ResultAs<Engine::ShaderVariantCollection>(), nullptr);

    // A Ref rather than a plain pointer, since it reads as null once the bundle is destroyed and
    // so shows the unload.
    const Engine::Ref<Engine::AssetBundle> first = module->_shaderLoader->Bundle();
    // The first run, without a patch, must keep the bundle. The second follows SetNeedPatchReload
    // and must drop the old bundle and load another.
    const struct {
        bool patched;
        bool sameBundle;
    } runs[] = {{false, true}, {true, false}};
    for (const auto& run : runs) {
        if (run.patched) {
            module->SetNeedPatchReload();
        }
        // Left at true, the flag would end RunToEnd before it stepped a single frame.
        done = false;
        host->StartRoutine(RunToDone(module->WarmUpShaders(), done));
        RunToEnd(40);
        ASSERT_TRUE(done);
        EXPECT_EQ(first.Get() != nullptr, run.sameBundle);
        // In the patched run the old Ref is null, so this also fails if the loader has no new
        // bundle: null would equal null.
        EXPECT_EQ(first.Get() == module->_shaderLoader->Bundle(), run.sameBundle);
        ASSERT_NE(module->GetShader("Game/Water"), nullptr);
        EXPECT_TRUE(module->GetShader("Game/Water")->HasProperty("_Later"));
    }

    // Unloading empties the lookup by name but leaves the loader in place.
    module->UnloadAllShader();
    EXPECT_EQ(module->GetShader("Game/Water"), nullptr);
    EXPECT_NE(module->_shaderLoader, nullptr);
}

TEST_F(ShaderWarmUpTest, TheLaterShaderWinsAndVariantsAreDrawnInOdometerOrderFourPerFrame) {
    Engine::Shader* first = MakeShader("Game/Water");
    Engine::Shader* later = MakeShader("Game/Water");
    Engine::Shader* matCap = MakeShader(kMatCap);
    // Shaders and materials are mixed on purpose. The shaders go into the lookup and only the two
    // materials are drawn, in list order: MatCap first, then the plain one.
    Start({first, MakeMaterial(matCap), later, matCap, MakeMaterial(first)});
    // The lookup is filled as soon as the warm-up starts, before any frame is stepped.
    EXPECT_EQ(module->GetShader("Game/Water"), later);
    EXPECT_EQ(module->GetShader("Game/Missing"), nullptr);
    EXPECT_EQ(Engine::Shader::Find(kMatCap), matCap);
    // When the next base material is drawn, the variants of the one before are gone.
    bool checkedVariantsGone = false;
    Collect();
    for (int i = 0; i < 30 && !done; ++i) {
        Frames(1);
        Collect();
        // Draw 0 is the MatCap base and draws 1 to 24 are its variants, so a 26th draw means that
        // the plain base has been reached.
        if (!checkedVariantsGone && draws.size() > 25) {
            checkedVariantsGone = true;
            // The base material belongs to the fixture and survives; the variants were made by the
            // module and have to be gone by now.
            EXPECT_NE(draws[0].source.Get(), nullptr);
            for (size_t d = 1; d < 25; ++d) {
                EXPECT_EQ(draws[d].source.Get(), nullptr) << d;
            }
        }
    }
    ASSERT_TRUE(done);
    EXPECT_TRUE(checkedVariantsGone);

    // The MatCap base, its 12 variants drawn 4 + 8 + 12 times, then the plain base and its one copy.
    ASSERT_EQ(draws.size(), 1u + 24u + 2u);
    for (const auto& [frame, n] : DrawsPerFrame()) {
        EXPECT_LE(n, BrixShaderModule::MaxDrawsPerFrame + 1) << frame;
    }
    // The last keyword group turns fastest, like the last wheel of an odometer: _RECOLOR_ON goes
    // off and on for QUALITY_HIGH before QUALITY_LOW takes its turn. Draws 1 to 4 show this first
    // round.
    const std::vector<std::vector<std::string>> firstPrefix = {
        {"DIRECTIONAL", "QUALITY_HIGH"},
        {"DIRECTIONAL", "QUALITY_HIGH", "_RECOLOR_ON"},
        {"DIRECTIONAL", "QUALITY_LOW"},
        {"DIRECTIONAL", "QUALITY_LOW", "_RECOLOR_ON"},
    };
    for (size_t i = 0; i < firstPrefix.size(); ++i) {
        // Both lists are sorted before the comparison, since only the set of keywords matters and
        // not the order in which they were enabled.
        auto keywords = draws[1 + i].material.keywords;
        std::sort(keywords.begin(), keywords.end());
        auto expected = firstPrefix[i];
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keywords, expected) << i;
    }
    EXPECT_TRUE(draws.front().material.keywords.empty());
    for (const auto& d : draws) {
        EXPECT_EQ(d.camera.Get(), camera);
        EXPECT_NEAR(d.position.z, 100, 1e-4); // one unit inside the far plane
        EXPECT_EQ(d.mesh.Get(), &BrixShaderModule::GetDummyMesh());
    }
    const Engine::Mesh& triangle = BrixShaderModule::GetDummyMesh();
    // One triangle with its tip pointing down, and texture coordinates that cover the full width
    // at the top.
    EXPECT_EQ(triangle.vertices, (std::vector<Engine::Vector3>{{-1, 1, 0}, {1, 1, 0}, {0, -1, 0}}));
    EXPECT_EQ(triangle.uv, (std::vector<std::array<float, 2>>{{0, 0}, {1, 0}, {0.5f, 1}}));
    EXPECT_EQ(triangle.triangles, (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}}));
}

TEST_F(ShaderWarmUpTest, ADisabledCameraWaitsAndAMissingOneEndsTheWarmUp) {
    Engine::Shader* plain = MakeShader("Game/Plain");
    // With the camera disabled, the warm-up must hold back its first draw while it is being
    // started.
    camera->SetEnabled(false);
    Start({MakeMaterial(plain), MakeMaterial(plain)});
    EXPECT_TRUE(RenderLog::MeshDraws().empty());
    Frames(1); // one frame's wait, then drawn for that camera whatever its state
    EXPECT_FALSE(RenderLog::MeshDraws().empty());

    camera->SetEnabled(true);
    RenderLog::Clear();
    done = false;
    Engine::CameraList::SetRigMain(nullptr);
    Start({MakeMaterial(plain)});
    // Without a main camera there is nothing to draw for, so the warm-up ends inside Start, with
    // no frame stepped.
    EXPECT_TRUE(done);
    EXPECT_TRUE(RenderLog::MeshDraws().empty());
}

// On the device the collection's variants are compiled as they are listed, and a variant that does not
// build is reported.
TEST_F(ShaderWarmUpTest, TheCollectionCompilesItsVariantsOnTheDevice) {
    const GpuFixture::ScopedDevice device;
    ASSERT_TRUE(device.why.empty()) << device.why;
    // Water breaks under LIGHTMAP_ON, which the collection lists; ice has no keywords.
    const Engine::Shader::PassProgram program{
        "in vec3 a_position;\nuniform mat4 _MatrixMVP;\n"
        "void main() { gl_Position = _MatrixMVP * vec4(a_position, 1.0); }\n",
        "precision mediump float;\nuniform vec4 _Color;\nout vec4 c;\n"
        "void main() {\n#ifdef LIGHTMAP_ON\n c = undeclared;\n#else\n c = _Color;\n#endif\n}\n",
        "",
        "",
        -1,
        ""};
    Engine::Shader* water = MakeShader("Game/Water");
    Engine::Shader* ice = MakeShader("Game/Ice");
    for (Engine::Shader* s : {water, ice}) {
        s->passes = {"Base"};
        s->programs = {program};
        // Registration makes the shaders known by name, which is all that the collection file
        // holds of them.
        Engine::Shader::Register(*s);
    }
    // Other programs may exist already, so the checks count from here.
    const int before = Engine::DeviceResources::ProgramCount();
    module->ShaderVariantsPath = kVariants;
    LogCapture log;
    module->WarmUpShadersFromVariants();
    // The count includes the variant that failed: one entry for water and one for ice.
    EXPECT_EQ(Engine::DeviceResources::ProgramCount(), before + 2) << "one program per listed variant";
    const auto entries = log.Take();
    EXPECT_EQ(std::ranges::count_if(entries,
                                    [](const LogCapture::Entry& e) {
                                        return e.message.starts_with(
                                                   "Shader program of \"Game/Water\" does not build: ") &&
                                               e.message.find("undeclared") != std::string::npos;
                                    }),
              1);
    EXPECT_FALSE(std::ranges::any_of(entries, [](const LogCapture::Entry& e) {
        return e.message.find("\"Game/Ice\"") != std::string::npos;
    }));
    // A draw of the warmed variants finds them built: ice's program is ready, water's stays refused.
    EXPECT_NE(Engine::DeviceResources::ProgramOf(ice, 0, {}), 0u);
    // Zero stands for a program that could not be built. The failure is remembered, so asking
    // again neither compiles the variant anew nor raises the count.
    EXPECT_EQ(Engine::DeviceResources::ProgramOf(water, 0, {"FOG_LINEAR", "LIGHTMAP_ON"}), 0u);
    EXPECT_EQ(Engine::DeviceResources::ProgramCount(), before + 2) << "nothing compiled at the draw";
}

} // namespace
