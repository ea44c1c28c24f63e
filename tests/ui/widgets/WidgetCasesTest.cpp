#include "WidgetsFixture.h"
#include "support/LuaCases.h"

// Runs the cases of tests/ui/widgets/lua/*_cases.lua, each as its own test; each frame a case asks for runs
// the player loop.

namespace {

class WidgetCases : public WidgetsFixture, public ::testing::WithParamInterface<LuaCases::Case> {};

TEST_P(WidgetCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { Engine::PlayerLoop::RunFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, WidgetCases,
                         ::testing::ValuesIn(LuaCases::Find(kWidgetsDir / "lua", "_cases.lua")),
                         LuaCases::TestName);

} // namespace
