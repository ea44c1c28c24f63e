/*
 * Places one effect repeatedly on a generated battle grid and checks that the x and y of its
 * offset choose the cell. The cases depend on their order, as the last two expect the effect to
 * remain where the second put it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "entity/BattleAux.h"
#include "render/effects/EffectPlacementFixture.h"

#include <gtest/gtest.h>

namespace {

using BattleGridEffectTest = EffectPlacementFixture;

TEST_F(BattleGridEffectTest, AWorldPointEffectStandsOnTheBattleGridCellOfItsOffset) {
    BrixFramework::BattleAux::GenBattleGrid(6, 10, 5.2f, 0.28f, -7.1f, 2, 0);
    Engine::Transform& t = effect->GetTransform();
    struct Case {
        Engine::Vector3 offset;
        Engine::Vector3 position;
    };
    // Cell (2, 3) is centred 3 and 5 from the corner: 5.2 + 3 = 8.2 and -7.1 + 5 = -2.1.
    const Case cases[] = {
        {{2.9f, 3.7f, 5}, {8.2f, 0.28f, -2.1f}}, // cell (2, 3); offset.z unused
        {{1, 1, 0}, {6.2f, 0.28f, -6.1f}},
        {{-0.5f, 1, 0}, {6.2f, 0.28f, -6.1f}}, // truncated to column 0: no cell, the effect stays
        {{3, 0.9f, 0}, {6.2f, 0.28f, -6.1f}},
    };
    for (const Case& c : cases) {
        effect->SetNormalEffect(target, "Hand", c.offset, {0, 30, 0}, 3);
        EXPECT_NEAR(Engine::Vector3::Distance(t.Position(), c.position), 0, 1e-4) << c.offset.x;
        EXPECT_NEAR(t.LocalEulerAngles().y, 30, 1e-3);
    }
}

} // namespace
