/*
 * Turns the Lua cases found under the "_cases.lua" suffix into separate parameterised tests, each
 * with its own fixture and a callback that runs one settled frame.
 */
#include "ControlsFixture.h"
#include "support/LuaCases.h"

#include <gtest/gtest.h>

namespace {

class ControlCases : public ControlsFixture, public ::testing::WithParamInterface<LuaCases::Case> {};

TEST_P(ControlCases, Passes) {
    LuaCases::Run(lua->L(), GetParam(), [] { SettledFrame(); });
}

INSTANTIATE_TEST_SUITE_P(Lua, ControlCases,
                         ::testing::ValuesIn(LuaCases::Find(kControlsDir / "lua", "_cases.lua")),
                         LuaCases::TestName);

} // namespace
