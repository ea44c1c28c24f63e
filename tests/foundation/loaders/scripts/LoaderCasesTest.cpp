#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/net/WebRequest.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/LogCapture.h"
#include "support/LuaCases.h"
#include "support/PackageFixture.h"

#include <optional>

// Runs the cases of tests/script_loaders/lua/*_cases.lua against a package packed from
// tests/script_loaders/fixtures/content, each case as its own test; each frame a case asks for lets the web
// transfers settle, then runs the player loop.

namespace {

const std::filesystem::path kHere =
    std::filesystem::path(SALTMARCH_TEST_DIR) / "foundation" / "loaders" / "scripts";

LogCapture* capturedLog = nullptr;

// What reached the engine log since the last call, for the scripts.
std::vector<Engine::LuaValue> TakeLog() {
    std::vector<Engine::LuaValue> messages;
    for (auto& entry : capturedLog->Take()) {
        messages.emplace_back(std::move(entry.message));
    }
    return messages;
}

class LoaderCases : public FrameworkFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        ASSERT_EQ(RunPacker(kHere / "fixtures" / "content", root / "package"), 0);
        Quern::QResourceModule::CreateQResourceModule();
        WriteText(std::filesystem::path(Quern::QResourceModule::DocumentResourcesPathWithoutFileProtocol()) /
                      "patch_info",
                  "scenes/arena.scene.q|1|a\nui/panel.prefab.q|1|b\n");
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        capturedLog = &log;

        lua.emplace(std::vector<std::filesystem::path>{kHere / "lua", BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("TakeLog", &Engine::LuaFunctionOf<&TakeLog>);
                    }));
    }

    void TearDown() override {
        lua.reset();
        capturedLog = nullptr;
        FrameworkFixture::TearDown();
    }

    LogCapture log;
    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(LoaderCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] {
        Engine::WebRequest::WaitForTransfers(5);
        Engine::PlayerLoop::RunFrame();
    });
}

INSTANTIATE_TEST_SUITE_P(Lua, LoaderCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
