/*
 * Checks the battle grid's conversions between cells and world positions, and its rebuild and
 * removal. The grid is shared state behind BattleAux's static calls: GenBattleGrid lays it out,
 * and Grid2Pos, Pos2Grid and GetRoot then answer for the latest layout. The test of zero counts
 * has to start without a grid, since its first expectations run before any generation.
 */
#include "entity/BattleAux.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "entity/BattleGridGenerator.h"
#include "support/EngineFixture.h"

namespace {

using BrixFramework::BattleAux;
using Engine::Vector2;
using Engine::Vector3;

class BattleAuxTest : public EngineFixture {};

// Compares each axis to 1e-4, because corners such as 5.2 and -7.1 have no exact float value.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(BattleAuxTest, CellCentresFollowTheCornerSizeAndTurn) {
    struct Case {
        int x, y;
        Vector3 corner;
        float size, degree;
        int cellX, cellY;
        Vector3 centre;
    };
    // Cells count from 1 and a centre lies (cell - 0.5) * size from the corner: cell (6, 10) of
    // size 2 is 11 along X and 19 along Z, so 5.2 + 11 = 16.2 and -7.1 + 19 = 11.9.
    const Case cases[] = {
        {6, 10, {5.2f, 0.28f, -7.1f}, 2, 0, 1, 1, {6.2f, 0.28f, -6.1f}},
        {6, 10, {5.2f, 0.28f, -7.1f}, 2, 0, 6, 10, {16.2f, 0.28f, 11.9f}},
        // Turned: the grid's X axis along world -Z, its Z axis along +X.
        {3, 3, {0, 0, 0}, 2, 90, 1, 1, {1, 0, -1}},
        {3, 3, {0, 0, 0}, 2, 90, 2, 1, {1, 0, -3}},
        {3, 3, {0, 0, 0}, 2, 90, 1, 3, {5, 0, -1}},
        {3, 3, {1, 2, 1}, 2, 180, 1, 1, {0, 2, 0}},
        {3, 3, {1, 2, 1}, 2, 180, 3, 2, {-4, 2, -2}},
    };
    for (const Case& c : cases) {
        BattleAux::GenBattleGrid(c.x, c.y, c.corner.x, c.corner.y, c.corner.z, c.size, c.degree);
        ExpectNear(BattleAux::Grid2Pos(c.cellX, c.cellY), c.centre, "cell centre");
        Engine::Transform& root = BattleAux::GetRoot()->GetTransform();
        ExpectNear(root.Position(), c.corner, "root at the corner");
        // The remainder lies in -180 to 180, so a yaw read back as 360 still equals 0.
        EXPECT_NEAR(std::remainder(root.EulerAngles().y - c.degree, 360.0f), 0, 1e-3f);
    }
    EXPECT_EQ(BattleAux::GetRoot()->Name(), "BrixBattleRoot");
    EXPECT_NE(BattleAux::GetRoot()->GetComponent<BattleAux>(), nullptr);
}

TEST_F(BattleAuxTest, ZeroCountsKeepTheSizeAndCellsOutsideGiveZero) {
    EXPECT_EQ(BattleAux::Grid2Pos(1, 1), Vector3::Zero()) << "no grid yet";
    EXPECT_EQ(BattleAux::Pos2Grid({3, 0, 3}), Vector2::Zero());
    BattleAux::GenBattleGrid(4, 5, 0, 0, 0, 1, 0);
    // Counts of 0 keep the 4 x 5 cells while the corner still moves to 10, so the last cell is
    // centred at 10 + 3.5 and 10 + 4.5.
    BattleAux::GenBattleGrid(0, 0, 10, 0, 10, 1, 0);
    EXPECT_EQ(BattleAux::Generator()->width, 4);
    EXPECT_EQ(BattleAux::Generator()->length, 5);
    ExpectNear(BattleAux::Grid2Pos(4, 5), {13.5f, 0, 14.5f}, "last cell");
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {5, 1}, {1, 6}, {-1, -1}}) {
        EXPECT_EQ(BattleAux::Grid2Pos(x, y), Vector3::Zero()) << x << "," << y;
    }
    Engine::GameObject* first = BattleAux::GetRoot();
    BattleAux::DeleteGrid();
    BattleAux::DeleteGrid();
    Frames(1);
    EXPECT_EQ(Engine::GameObject::Find("BrixBattleRoot"), nullptr);
    EXPECT_EQ(BattleAux::Grid2Pos(1, 1), Vector3::Zero()) << "cells dropped";
    EXPECT_EQ(BattleAux::Generator()->width, 4) << "the generator stays";
    BattleAux::GenBattleGrid(0, 0, 0, 0, 0, 1, 0);
    // The old pointer is only compared, not followed, since its object is gone by now.
    EXPECT_NE(BattleAux::GetRoot(), first);
    ExpectNear(BattleAux::Grid2Pos(1, 1), {0.5f, 0, 0.5f}, "rebuilt");
}

TEST_F(BattleAuxTest, PositionsToCellsTruncateTowardsZero) {
    BattleAux::GenBattleGrid(6, 10, 5.2f, 0.28f, -7.1f, 2, 0);
    const Vector3 corner{5.2f, 0.28f, -7.1f};
    struct Case {
        Vector3 offset;
        Vector2 cell;
    };
    // The cell is the offset divided by the size, truncated, plus 1: -3.9 / 2 gives -1 and column
    // 0, while -4.1 / 2 gives -2 and column -1.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1}},     {{1.9f, 0, 0.1f}, {1, 1}}, {{2.0f, 0, 0}, {2, 1}},
        {{-3.9f, 0, 0}, {0, 1}}, {{-4.1f, 0, 0}, {-1, 1}},  {{0, 9, 4.5f}, {1, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleAux::Pos2Grid(corner + c.offset), c.cell) << c.offset.x << "," << c.offset.z;
    }
    // Back and forth on an unturned grid: the centre of the cell holding the point.
    const Vector2 cell = BattleAux::Pos2Grid(corner + Vector3{5.3f, 0, 7.7f});
    // 5.3 / 2 and 7.7 / 2 truncate to 2 and 3, hence cell (3, 4), centred 5 and 7 from the corner.
    ExpectNear(BattleAux::Grid2Pos(static_cast<int>(cell.x), static_cast<int>(cell.y)),
               corner + Vector3{5, 0, 7}, "round trip");
}

} // namespace
