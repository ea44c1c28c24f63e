/*
 * Runs two script recorders inside the frame loop and compares the CSV tables and PNG screenshots
 * they leave on disk. The call counter is fed by a small probe library in a Lua state, the memory
 * sampler by a Game table defined in the process's script module. Both file their output under the
 * fixed clock's stamp, so a second run in one test lands in the same folder. The counter writes
 * its table when disabled and the sampler when destroyed, so the tests do that before they read
 * the file.
 */
#include "diagnostics/CallCountPerFrameDataManager.h"
#include "diagnostics/CheckLuaMemoryProfile.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaState.h"
#include "support/BoundLuaState.h"
#include "support/GpuFixture.h"
#include "tests/diagnostics/DiagnosticsFixture.h"

namespace {

int Nothing(lua_State*) {
    return 0;
}

class ScriptRecordersTest : public DiagnosticsFixture {
protected:
    const std::string stamp = "2026Y3M1D14H5M9S";
};

TEST_F(ScriptRecordersTest, CallCounterCountsCallsFromLua) {
    BoundLuaState lua(BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
        r.Function("Move", &Nothing);
        r.Function("Look", &Nothing);
    }));
    lua.Lua("function Tick(n) for i = 1, n do Probe.Move() end Probe.Look() end");
    auto& counter = Engine::GameObject::Create("Counter").AddComponent<CallCountPerFrameDataManager>();
    counter.CountCallsOf(lua.Shared());
    ASSERT_EQ(CallCountPerFrameDataManager::Instance(), &counter);

    Frames(1); // a frame without calls is not recorded
    // Together these chunks make 3 + 1 calls of Move and one Look each: Move 4, Look 2, 6 in total
    // from 2 native calls.
    lua.Lua("Tick(3)");
    lua.Lua("Tick(1)");
    Frames(1);
    const int busy = Engine::Time::FrameCount();
    // Calling the function directly also counts as one native-to-script call; it makes 12 + 1 = 13
    // calls, past the 9 that bring a screenshot.
    lua.State().GetFunction("Tick", true)->CallValues({Engine::LuaValue(12.0)});
    Frames(1);
    ASSERT_EQ(counter.Frames().size(), 2u);

    // Each chunk run from here is one native-to-script call.
    const std::string first = std::to_string(busy) + ",Move:4;Look:2;,6,2\n";
    const std::string second = std::to_string(busy + 1) + ",Move:12;Look:1;,13,1\n";
    counter.SetEnabled(false);
    const auto folder = DataFolder() / "LuaCallCount" / ("LuaCallInfo" + stamp);
    EXPECT_EQ(Read(folder / "LuaCallInfo.csv"),
              "帧数,Lua调用原生函数,总调用的次数,原生调用Lua的次数\n" + first + second);
    EXPECT_TRUE(std::filesystem::exists(folder / (std::to_string(busy + 1) + "tFrameScreen.png")))
        << "more than 9 calls";
    EXPECT_FALSE(std::filesystem::exists(folder / (std::to_string(busy) + "tFrameScreen.png")));

    lua.Lua("Tick(1)");
    Frames(1);
    EXPECT_EQ(counter.Frames().size(), 2u) << "nothing is counted while disabled";
    counter.SetEnabled(true);
    lua.Lua("Tick(1)");
    Frames(1);
    counter.SetEnabled(false);
    EXPECT_EQ(counter.Frames().size(), 3u) << "counting goes on into the same tables";
}

TEST_F(ScriptRecordersTest, CallCounterShootsEveryTenthFrame) {
    auto& counter = Engine::GameObject::Create("Counter").AddComponent<CallCountPerFrameDataManager>();
    // The frame counter need not start at 0 here, so the expected shots are worked out from it:
    // starting at 5, frames 6 to 30 give 10, 20 and 30.
    const int start = Engine::Time::FrameCount();
    Frames(25);
    counter.SetEnabled(false);
    const auto folder = DataFolder() / "LuaCallCount" / ("LuaCallInfo" + stamp);
    std::set<std::string> shots;
    for (int f = start + 1; f <= start + 25; ++f) {
        if (f % 10 == 0) {
            shots.insert(std::to_string(f) + "tFrameScreen.png");
        }
    }
    const std::string listing = Listing(folder);
    for (const auto& shot : shots) {
        EXPECT_NE(listing.find(shot), std::string::npos) << listing;
    }
    // The extra line is the table, which is written with only its header when no call was counted.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), static_cast<long>(shots.size() + 1))
        << listing;
    EXPECT_EQ(Read(folder / "LuaCallInfo.csv"), "帧数,Lua调用原生函数,总调用的次数,原生调用Lua的次数\n");
    const std::string png = Read(folder / *shots.begin());
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

class MemorySamplerTest : public ScriptRecordersTest {
protected:
    void SetUp() override {
        ScriptRecordersTest::SetUp();
        StartScriptModule();
    }
    void Script(const std::string& chunk) { module->State()->DoString(chunk); }
    std::filesystem::path Folder() const {
        return DataFolder() / "LuaMemoryProfile" / ("LuaMemoryProfileInfo" + stamp);
    }
};

TEST_F(MemorySamplerTest, SamplesEachWholeSecondAndWritesTheTableOnDestroy) {
    // The fraction is dropped before the division by 1024: 2048.9 gives 2, and 3071.5 gives 3071 /
    // 1024 = 2.9990234. The second result is a string, so text that reads as a number must be
    // accepted.
    Script("Game = {inits = 0, calls = 0}\n"
           "function Game.initCheckLuaMemoryEnvironment() Game.inits = Game.inits + 1 end\n"
           "function Game.checkLuaMemorySize() Game.calls = Game.calls + 1\n"
           "  if Game.calls == 2 then return '3071.5' end return 2048.9 end");
    struct Case {
        int recordPerTime;
        int frames;
        std::string table;
        std::string shots;
    };
    // The frame counts stop between samples: 75 frames must reach second 2 but not 3, and 330
    // frames second 10 but not 15. Shots are listed in text order, hence 10 before 5.
    const Case cases[] = {
        {1, 75, "0,2\n1,2.9990234\n2,2\n", "0SecondScreen.png\n1SecondScreen.png\n2SecondScreen.png\n"},
        {5, 330, "0,2\n5,2.9990234\n10,2\n", "0SecondScreen.png\n10SecondScreen.png\n5SecondScreen.png\n"},
        {0, 40, "0,2\n1,2.9990234\n", "0SecondScreen.png\n1SecondScreen.png\n"}, // 0 counts as 1
    };
    for (const Case& c : cases) {
        // Restarts the count so the second sample of each case is again the 3071.5 one.
        Script("Game.calls = 0");
        // With the clock fixed, the cases share one folder, and leftovers of the previous case
        // would show up in the listing.
        std::filesystem::remove_all(Folder());
        auto& go = Engine::GameObject::Create("Sampler");
        auto& sampler = go.AddComponent<CheckLuaMemoryProfile>();
        sampler.recordPerTime = c.recordPerTime;
        Frames(c.frames);
        ASSERT_FALSE(sampler.dataDic.empty());
        Engine::Object::DestroyImmediate(&go);
        EXPECT_EQ(Read(Folder() / "Lua内存占用Profile.csv"), "运行时间,lua内存占用\n" + c.table)
            << c.recordPerTime;
        EXPECT_EQ(Listing(Folder()), c.shots + "Lua内存占用Profile.csv\n") << c.recordPerTime;
    }
    EXPECT_EQ(*module->State()->DoString("return Game.inits")[0].AsNumber(), 3);
}

TEST_F(MemorySamplerTest, ANonNumberOrAnErrorGivesNoSampleAndIsTriedAgain) {
    Script("Game = {} function Game.checkLuaMemorySize() return 'lots' end");
    auto& go = Engine::GameObject::Create("Sampler");
    auto& sampler = go.AddComponent<CheckLuaMemoryProfile>();
    // All five frames of this test fall within second 0, so a failed reading must not use that
    // second up.
    Frames(2);
    Script("function Game.checkLuaMemorySize() error('no memory') end");
    Frames(2);
    EXPECT_TRUE(sampler.dataDic.empty());
    Script("function Game.checkLuaMemorySize() return 1024 end");
    Frames(1);
    ASSERT_EQ(sampler.dataDic.size(), 1u) << "the same second is tried again";
    EXPECT_EQ(sampler.dataDic[0].second.LuaMemory, "1");
    EXPECT_EQ(sampler.dataDic[0].first, 0);
}

// On the device each sample's screenshot is the frame drawn: the camera's green over the screen, a red
// quad over its left half.
TEST_F(MemorySamplerTest, EachShotDecodesToTheDrawnFrame) {
    const GpuFixture::ScopedDevice device;
    ASSERT_TRUE(device.why.empty()) << device.why;
    Engine::RenderSettings::ambientSkyColor = Engine::Color::White();
    Script("Game = {} function Game.checkLuaMemorySize() return 2048 end");
    auto& camGo = Engine::GameObject::Create("Camera");
    auto& cam = camGo.AddComponent<Engine::Camera>();
    cam.clearFlags = Engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = {0, 1, 0, 1};
    cam.orthographic = true;
    cam.orthographicSize = 1;
    camGo.GetTransform().SetPosition({0, 0, -5});
    auto shader = std::make_shared<Engine::Shader>();
    shader->SetName("Unlit/Color");
    auto red = std::make_shared<Engine::Material>(shader.get());
    red->SetMainColor({1, 0, 0, 1});
    auto quad = std::make_shared<Engine::Mesh>();
    // The quad reaches from x = -4 to 0 while the view, 2 units high at 32 x 18, spans about -1.78
    // to 1.78, so its right edge falls on the middle of the screen.
    quad->SetGeometry({{-4, -4, 0}, {-4, 4, 0}, {0, 4, 0}, {0, -4, 0}}, {{0, 1, 2, 0, 2, 3}});
    auto& quadGo = Engine::GameObject::Create("Quad");
    quadGo.AddComponent<Engine::MeshFilter>().sharedMesh = quad.get();
    auto& r = quadGo.AddComponent<Engine::MeshRenderer>();
    r.SetSharedMaterial(red.get());
    r.localBounds = quad->bounds;
    auto& go = Engine::GameObject::Create("Sampler");
    go.AddComponent<CheckLuaMemoryProfile>();
    Frames(40);
    Engine::Object::DestroyImmediate(&go);
    for (const char* shot : {"0SecondScreen.png", "1SecondScreen.png"}) {
        SCOPED_TRACE(shot);
        const std::string png = Read(Folder() / shot);
        // LoadImage resizes the texture to the picture, so the size given here doesn't matter.
        Engine::Texture2D decoded(1, 1);
        ASSERT_TRUE(
            decoded.LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(png.data()), png.size())));
        ASSERT_EQ(decoded.Width(), 32);
        ASSERT_EQ(decoded.Height(), 18);
        // Columns 4 and 27 lie well inside the two halves, away from the edge at 16.
        EXPECT_EQ(GpuFixture::Bytes(decoded.GetPixel(4, 9)), (std::array<int, 4>{255, 0, 0, 255}));
        EXPECT_EQ(GpuFixture::Bytes(decoded.GetPixel(27, 9)), (std::array<int, 4>{0, 255, 0, 255}));
    }
}

} // namespace
