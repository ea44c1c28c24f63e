#include "UIModuleFixture.h"
#include "support/LuaCases.h"

// Runs the cases of tests/ui/module/lua/*_cases.lua, each as its own test; each frame a case asks for runs
// the player loop.

namespace {

class WindowCases : public UIModuleFixture, public ::testing::WithParamInterface<LuaCases::Case> {};

TEST_P(WindowCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, WindowCases, ::testing::ValuesIn(LuaCases::Find(kHere / "lua", "_cases.lua")),
                         LuaCases::TestName);

} // namespace
