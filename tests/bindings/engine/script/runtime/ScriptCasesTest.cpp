#include "ScriptFixture.h"
#include "engine/core/PlayerLoop.h"
#include "support/LuaCases.h"

// Runs the Lua-facing cases of tests/bindings/engine/script/runtime/lua/*_cases.lua, each case as its own
// test; the frames a case asks for are player loop frames.

namespace {

class ScriptCases : public ScriptFixture, public ::testing::WithParamInterface<LuaCases::Case> {};

} // namespace

TEST_P(ScriptCases, Passes) {
    LuaCases::Run(state->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, ScriptCases,
                         ::testing::ValuesIn(LuaCases::Find(std::filesystem::path(SALTMARCH_TEST_DIR) /
                                                                "bindings" / "engine" / "script" / "runtime" /
                                                                "lua",
                                                            "_cases.lua")),
                         LuaCases::TestName);
