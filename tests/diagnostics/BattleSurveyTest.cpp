/*
 * Runs the battle scene survey on packed test content and checks its screenshots and its table.
 * The survey component reads the scene list from a script function, visits the scenes that
 * qualify, takes four shots around each origin point and destroys its own object when done. Scene
 * bundles must be loaded and the script module started before the component is added. Names and
 * folder come from the fixture's fixed clock and the script data, so the results are compared as
 * exact text.
 */
#include "diagnostics/CollectBattleSceneTris.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderDriver.h"
#include "engine/render/RenderFieldRegistration.h"
#include "engine/script/LuaState.h"
#include "support/PackageFixture.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

namespace {

class BattleSurveyTest : public DiagnosticsFixture {
protected:
    void SetUp() override {
        DiagnosticsFixture::SetUp();
        // Packs the source content into this test's own folder, and the rest of the setup works on
        // the packed result.
        ASSERT_EQ(
            RunPacker(std::filesystem::path(SALTMARCH_TEST_DIR) / "diagnostics" / "fixtures" / "content",
                      root / "survey"),
            0);
        Engine::RenderFieldRegistration::Register();
        Engine::RenderDriver::EnsureSystems();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "survey")) {
            // Just the scene bundles are opened here; the test that needs the rock opens its model
            // bundle itself.
            if (entry.path().extension() == ".q" &&
                entry.path().string().find("scene") != std::string::npos) {
                ASSERT_NE(Engine::AssetBundle::LoadFromFile(entry.path().string()), nullptr) << entry.path();
            }
        }
        StartScriptModule();
    }
    void TearDown() override {
        Engine::AssetBundle::UnloadAllAssetBundles(true);
        DiagnosticsFixture::TearDown();
    }
    std::filesystem::path Bundle(const std::string& name) const {
        return root / "survey" / "StreamingAssets" / "bundles" / "Linux" / name;
    }
    // The folder name holds the fixed time without padding: month 3, day 1, 14:05:09.
    std::filesystem::path Folder() const {
        return DataFolder() / "BattleSceneInfo/BattleSceneInfo2026Y3M1D14H5M9S";
    }
};

TEST_F(BattleSurveyTest, ShootsEachMatchingSceneFromFourSides) {
    // The entries mix types as scripts may: an id as string or number, and an origin coordinate
    // '2' that must come out as 2.0. The B02 entry leaves neither rows nor shots, so the survey
    // passes over it without stopping.
    module->State()->DoString(
        "Game = {}\n"
        "function Game.getResTownSceneData()\n"
        "  local upper = {} upper.id = '3' upper.scene_path = 'Scenes/Battles/B02.scene'\n"
        "  upper.origin_point = {0, 0, 0}\n"
        "  local b01 = {} b01.id = 7 b01.scene_path = 'Scenes/Battles/b01.scene'\n"
        "  b01.origin_point = {1, 0, '2'}\n"
        "  return {upper, b01}\n"
        "end");
    // A packed rock kept across the scene loads at the origin, drawn by every view: two materials, a
    // quad (4 vertices, 2 triangles) and a strip (5 vertices, 3 triangles).
    Engine::AssetBundle* models = Engine::AssetBundle::LoadFromFile(Bundle("models/rock.gltf.q").string());
    ASSERT_NE(models, nullptr);
    auto* model = models->LoadAsset<Engine::Template>("Models/Rock.gltf");
    ASSERT_NE(model, nullptr);
    auto& rock = model->Instantiate();
    Engine::SceneManager::DontDestroyOnLoad(rock);
    // Placed on b01's origin point, which the four cameras look at.
    rock.GetTransform().SetPosition({1, 0, 2});
    auto& ui = Engine::GameObject::Create("UIRoot");
    Engine::GameObject::Create("Survey").AddComponent<CollectBattleSceneTris>();
    // The interface is hidden as soon as the component is added, before a frame runs.
    EXPECT_FALSE(ui.ActiveSelf());
    // The bound keeps a survey that never ends from hanging the test; the assertion after the loop
    // reports it.
    for (int i = 0; i < 200 && Engine::GameObject::Find("Survey") != nullptr; ++i) {
        Frames(1);
    }
    ASSERT_EQ(Engine::GameObject::Find("Survey"), nullptr) << "the survey ends by itself";
    // The listing is in text order, so 90 comes after 270. The table below keeps the order of
    // shooting: 270, 0, 90, 180.
    EXPECT_EQ(Listing(Folder()), "BattleSceneInfo.csv\n"
                                 "b01(1.0, 0.0, 2.0)(0.0, 0.0, 0.0)Screen.png\n"
                                 "b01(1.0, 0.0, 2.0)(0.0, 180.0, 0.0)Screen.png\n"
                                 "b01(1.0, 0.0, 2.0)(0.0, 270.0, 0.0)Screen.png\n"
                                 "b01(1.0, 0.0, 2.0)(0.0, 90.0, 0.0)Screen.png\n");
    // Each camera stands 7 units out and 1 up, turned towards the origin: from x = 7 a yaw of 270
    // looks along negative x. Two materials make 2 batches, 2 + 3 triangles make 5 and 4 + 5
    // vertices make 9. Vectors use semicolons here because commas separate the columns.
    EXPECT_EQ(Read(Folder() / "BattleSceneInfo.csv"),
              "战场编号,场景路径,原点位置坐标,相机相对位置,相机旋转角度,Batches,Tris,Verts\n"
              "7,Scenes/Battles/b01.scene,(1.0; 0.0; 2.0),(7.0; 1.0; 0.0),(0.0; 270.0; 0.0),2,5,9\n"
              "7,Scenes/Battles/b01.scene,(1.0; 0.0; 2.0),(0.0; 1.0; -7.0),(0.0; 0.0; 0.0),2,5,9\n"
              "7,Scenes/Battles/b01.scene,(1.0; 0.0; 2.0),(-7.0; 1.0; 0.0),(0.0; 90.0; 0.0),2,5,9\n"
              "7,Scenes/Battles/b01.scene,(1.0; 0.0; 2.0),(0.0; 1.0; 7.0),(0.0; 180.0; 0.0),2,5,9");
}

TEST(BattleSurveyNames, SceneNamesFromScriptsStayOneFileNameInTheRunFolder) {
    struct Case {
        const char* scenePath;
        const char* shot;
    };
    // The name is lowercased, the common folder and the extension go, and separators and parent
    // steps are dropped rather than followed. So sub/b01 becomes subb01, and the path that climbs
    // two folders is plain b01.
    const Case cases[] = {
        {"Scenes/Battles/B01.scene", "b01(1.0, 0.0, 2.0)(0.0, 90.0, 0.0)"},
        {"Scenes/Battles/sub/b01.scene", "subb01(1.0, 0.0, 2.0)(0.0, 90.0, 0.0)"},
        {"Scenes/Battles/../../b01.scene", "b01(1.0, 0.0, 2.0)(0.0, 90.0, 0.0)"},
        {"Scenes/Battles/..\\b01.scene", "b01(1.0, 0.0, 2.0)(0.0, 90.0, 0.0)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollectBattleSceneTris::ShotName(CollectBattleSceneTris::SceneNameOf(c.scenePath),
                                                   {1, 0, 2}, {0, 90, 0}),
                  c.shot)
            << c.scenePath;
    }
}

TEST_F(BattleSurveyTest, AnEmptyListEndsAtOnceWithTheHeader) {
    // No script function supplies a list here, which counts as an empty one: the folder and the
    // header are still written.
    Engine::GameObject::Create("Survey").AddComponent<CollectBattleSceneTris>();
    Frames(2);
    EXPECT_EQ(Engine::GameObject::Find("Survey"), nullptr);
    EXPECT_EQ(Read(Folder() / "BattleSceneInfo.csv"),
              "战场编号,场景路径,原点位置坐标,相机相对位置,相机旋转角度,Batches,Tris,Verts\n");
}

} // namespace
