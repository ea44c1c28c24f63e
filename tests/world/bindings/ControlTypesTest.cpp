/*
 * Checks that building a bound Lua state leaves the shared control type table with exactly the
 * codes 1 to 30, and that five of them map to the expected components.
 */
#include "engine/core/ComponentType.h"
#include "support/BoundLuaState.h"
#include "support/FrameworkFixture.h"
#include "ui/UITypeDef.h"
#include "widgets/BulletScreen.h"
#include "widgets/MsgMovePool.h"
#include "widgets/NumberKeyboard.h"
#include "widgets/TextNumberJumper.h"
#include "world/WordPuzzleLogic.h"

#include <gtest/gtest.h>

namespace {

using Engine::ComponentType;

class ControlTypesTest : public FrameworkFixture {};

TEST_F(ControlTypesTest, BoundUpToTheWorldTheTableHoldsEveryCodeFromOneToThirty) {
    // Built for its side effect alone: the table is read after binding has run.
    BoundLuaState lua;
    const auto& table = Quern::UITypeDef::ControlType();
    for (int code = 1; code <= 30; ++code) {
        EXPECT_TRUE(table.contains(code)) << code;
    }
    // As codes 1 to 30 were each looked up above, a size of 30 rules out a further code.
    EXPECT_EQ(table.size(), 30u);
    EXPECT_EQ(table.at(19), &ComponentType::Of<Quern::UI::MsgMovePool>());
    EXPECT_EQ(table.at(20), &ComponentType::Of<Quern::UI::TextNumberJumper>());
    EXPECT_EQ(table.at(22), &ComponentType::Of<GamePlay::WordPuzzleLogic>());
    EXPECT_EQ(table.at(27), &ComponentType::Of<Quern::UI::NumberKeyboard>());
    EXPECT_EQ(table.at(30), &ComponentType::Of<BrixFramework::BulletScreen>());
}

} // namespace
