/*
 * Turns each case found in the Lua folder into a test with its own framework and Lua state, hands
 * the scripts three C++ probes to make a particle system, destroy a texture and read the runtime
 * asset count, and runs one player loop frame whenever a case asks for it.
 */
#include "engine/assets/RuntimeAssets.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"
#include "support/LuaCases.h"

#include <gtest/gtest.h>
#include <optional>

// Runs the cases of tests/bindings/engine/render/bind/lua/*_cases.lua with the whole binding registry in a
// real state.

namespace {

namespace fs = std::filesystem;

const fs::path kHere = fs::path(SALTMARCH_TEST_DIR) / "bindings" / "engine" / "render" / "bind";

void Destroy(Engine::Texture2D* texture) {
    // The immediate form, so a case can check the effect without running a frame first.
    Engine::Object::DestroyImmediate(texture);
}
int MadeAssets() {
    return Engine::RuntimeAssets::Count();
}
// A system with the default settings: looping, 10 particles a second.
Engine::ParticleSystem* Sparks() {
    return &Engine::GameObject::Create("Sparks").AddComponent<Engine::ParticleSystem>();
}

class RenderBindCases : public FrameworkFixture, public ::testing::WithParamInterface<LuaCases::Case> {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        lua.emplace(std::vector<fs::path>{BoundLuaState::ScriptRuntimeLua()},
                    BoundLuaState::Probe([](Engine::LuaRegistrar& r) {
                        r.Function("Destroy", &Engine::LuaFunctionOf<&Destroy>);
                        r.Function("MadeAssets", &Engine::LuaFunctionOf<&MadeAssets>);
                        r.Function("Sparks", &Engine::LuaFunctionOf<&Sparks>);
                    }));
    }
    void TearDown() override {
        // Reverse of the order in SetUp: the Lua state goes while the framework it is bound to is
        // still up.
        lua.reset();
        FrameworkFixture::TearDown();
    }

    // Optional because the state can be built only after the base SetUp has run, not together with
    // the fixture.
    std::optional<BoundLuaState> lua;
};

} // namespace

TEST_P(RenderBindCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

// The folder is searched when the tests are registered, before any SetUp, so a new file with the
// right ending adds its cases without a change here.
INSTANTIATE_TEST_SUITE_P(Lua, RenderBindCases,
                         ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);
