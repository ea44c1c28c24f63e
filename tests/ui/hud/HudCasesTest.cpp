#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "engine/ui/canvas/RectTransform.h"
#include "kits/Tween.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"
#include "support/LuaCases.h"
#include "ui/TweenInf.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/ui/hud/lua/*_cases.lua in a state with the framework's bindings, on a fixed clock
// of a quarter second so that tween times add up exactly.

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(SALTMARCH_TEST_DIR) / "ui" / "hud";

// A new object with a TweenInf, under a UI rectangle when `ui`.
BrixFramework::TweenInf* TweenObject(bool ui) {
    Engine::GameObject& go = Engine::GameObject::Create("Tweened");
    if (ui) {
        Engine::RectTransform::Of(go);
    }
    return &go.AddComponent<BrixFramework::TweenInf>();
}

class HudCases : public FrameworkFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.25));
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
        lua.emplace(std::vector<fs::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("TweenObject", &Engine::LuaFunctionOf<&TweenObject>);
                    }));
    }
    void TearDown() override {
        lua.reset();
        Kits::Tween::KillAll();
        FrameworkFixture::TearDown();
    }

    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(HudCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, HudCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
