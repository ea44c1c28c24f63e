/*
 * Checks three developer helpers: a routine that scales a screenshot once it appears on disk, a
 * component that walks the tables of a script data file, and one that holds a camera node at a set
 * rotation. Each is added to a fresh object and does its work during the frames that follow. They
 * find their input by path or object name, so files and named objects are put in place first,
 * except for the screenshot, whose late arrival is the point of that test.
 */
#include "diagnostics/CallCountPerFrameDataManager.h"
#include "diagnostics/DiagnosticsFile.h"
#include "diagnostics/TestParseLua.h"
#include "diagnostics/TransferPlayerByEditor.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/PackageFixture.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

#include <cmath>

namespace {

class DeveloperHelpersTest : public DiagnosticsFixture {};

TEST_F(DeveloperHelpersTest, ScaleTheTextureWaitsForTheShotAndScalesIt) {
    auto& counter = Engine::GameObject::Create("Counter").AddComponent<CallCountPerFrameDataManager>();
    const auto shot = root / "later" / "shot.png";
    // A missing file gives null instead of an error, which lets the routine keep trying.
    EXPECT_EQ(CallCountPerFrameDataManager::loadFromFile(shot.string(), 300, 169), nullptr);
    counter.StartRoutine(counter.ScaleTheTexture(shot.string()));
    Frames(5);
    // Taken after the routine has already waited five frames; the scaled picture then replaces it
    // at the same path.
    ASSERT_TRUE(DiagnosticsFile::CaptureScreen(shot));
    Frames(5);
    const std::string bytes = Read(shot);
    // The 2 by 2 size is a placeholder: loading the image sets the real one.
    auto scaled = std::make_shared<Engine::Texture2D>(2, 2);
    ASSERT_TRUE(
        scaled->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    EXPECT_EQ(scaled->Width(), 300);
    EXPECT_EQ(scaled->Height(), 169);
}

TEST_F(DeveloperHelpersTest, TestParseLuaWalksEveryNestedTable) {
    const auto folder = root / "lua";
    std::filesystem::create_directories(folder / "CommonData");
    StartScriptModule();
    LuaFileUtils::Instance()->AddSearchPath((folder / "?.lua").string(), false);
    struct Case {
        const char* data;
        size_t tables;
    };
    // Four tables are nested in t: t.a, the two inside it and t.c. The outer t isn't counted, and
    // a file returning a plain number gives none.
    const Case cases[] = {
        {"local t = {} t.a = {{}, {1}} t.b = 2 t.c = {} return t", 4},
        {"return 5", 0},
    };
    for (const Case& c : cases) {
        WriteText(folder / "CommonData/ResAttackEffect.lua", c.data);
        auto& go = Engine::GameObject::Create("Walker");
        auto& walker = go.AddComponent<TestParseLua>();
        Frames(1);
        EXPECT_EQ(walker.ltList.size(), c.tables) << c.data;
        // The list keeps its entries after the walk for counting, but their hold on the script
        // state is gone.
        for (const auto& table : walker.ltList) {
            EXPECT_EQ(table.State(), nullptr) << "released once walked";
        }
        EXPECT_NE(Quernkit::LuaModule::Instance, module) << "the walker's own module is the process's one";
        // The walker put its own module in the shared slot, so it is closed before the next case
        // writes new data and starts another.
        Quernkit::LuaModule::Instance->Close();
        Engine::Object::DestroyImmediate(&go);
    }
}

TEST_F(DeveloperHelpersTest, TransferPlayerByEditorHoldsTheCameraRotation) {
    auto& node = Engine::GameObject::Create("CityTargetControllerNode(Clone)");
    auto& ui = Engine::GameObject::Create("DynamicUIRoot");
    auto& holder = Engine::GameObject::Create("Holder").AddComponent<TransferPlayerByEditor>();
    holder.rotation = {30, 90, 0};
    EXPECT_FALSE(ui.ActiveSelf());
    for (int i = 0; i < 3; ++i) {
        // Turned away before every frame, so the check passes just when the rotation is written
        // again each time and not once at the start.
        node.GetTransform().SetEulerAngles({0, 0, 0});
        Frames(1);
        const Engine::Vector3 e = node.GetTransform().EulerAngles();
        EXPECT_NEAR(e.x, 30, 1e-3);
        EXPECT_NEAR(e.y, 90, 1e-3);
    }
}

} // namespace
