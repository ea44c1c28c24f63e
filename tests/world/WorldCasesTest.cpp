#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/LuaCases.h"
#include "world/DayNightSystem.h"
#include "world/WorldFixture.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/world/lua/*_cases.lua with the whole binding registry in a real state, over the
// packed world chunks; each frame a case asks for runs the player loop.

namespace {

const std::filesystem::path kHere = std::filesystem::path(SALTMARCH_TEST_DIR) / "world";

// The active chunk objects under the loader's parent; -1 without a loader.
int ActiveChunks() {
    auto* loader = BrixFramework::DynamicWorld::DynamicLoader::GetDynamicLoader();
    if (loader == nullptr || loader->WorldChunksParent() == nullptr) {
        return -1;
    }
    int n = 0;
    Engine::Transform* parent = loader->WorldChunksParent();
    for (int i = 0; i < parent->ChildCount(); ++i) {
        n += parent->GetChild(i).GetGameObject().ActiveSelf() ? 1 : 0;
    }
    return n;
}

// A day/night system on its own object, with a default profile; the game's own lives on the runtime
// managers of the start-up behaviour, which this fixture does not run.
BrixFramework::DayNightSystem* MakeDayNight() {
    auto& system =
        Engine::GameObject::Create("RuntimeManagers").AddComponent<BrixFramework::DayNightSystem>();
    system.DefaultProfile = std::make_shared<BrixFramework::SceneDayNightProfile>();
    system.DetermineSceneProfile();
    return &system;
}

class WorldCases : public WorldFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        lua.emplace(std::vector<std::filesystem::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("ActiveChunks", &Engine::LuaFunctionOf<&ActiveChunks>);
                        r.Function("MakeDayNight", &Engine::LuaFunctionOf<&MakeDayNight>);
                    }));
    }
    void TearDown() override {
        lua.reset();
        WorldFixture::TearDown();
    }

    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(WorldCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, WorldCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
