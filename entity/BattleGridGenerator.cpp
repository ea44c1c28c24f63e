/*
 * Lays out the centres of a turned grid of square cells and moves the battle root to the grid's
 * corner. Gen stores its settings, places the root, then refills the cell list that BattleAux
 * reads.
 */
#include "entity/BattleGridGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "entity/BattleAux.h"

namespace BrixFramework {

void BattleGridGenerator::Gen(int x, int y, float ltx, float lty, float ltz, float size, float degree) {
    gridSize = size;
    if (x != 0) {
        width = x;
    }
    if (y != 0) {
        length = y;
    }
    leftBottomVec3 = {ltx, lty, ltz};
    const Engine::Quaternion q = Engine::Quaternion::AngleAxis(degree, Engine::Vector3::Up());
    Engine::Transform& root = BattleAux::GetRoot()->GetTransform();
    root.SetPosition(leftBottomVec3);
    root.SetRotation(q);
    // A negative count leaves the list empty, and the loops below then write nothing.
    gridxgrid.assign(static_cast<size_t>(width > 0 && length > 0 ? width * length : 0),
                     Engine::Vector3::Zero());
    for (int row = 0; row < length; ++row) {
        for (int col = 0; col < width; ++col) {
            const Engine::Vector3 local{(static_cast<float>(col) + 0.5f) * gridSize, 0,
                                        (static_cast<float>(row) + 0.5f) * gridSize};
            // The turn is applied before the corner is added, so the grid pivots on its corner;
            // unturned, size 2 and corner (5.2, 0.28, -7.1) put cell (0, 0) at (6.2, 0.28, -6.1).
            gridxgrid[static_cast<size_t>(col + row * width)] = leftBottomVec3 + q * local;
        }
    }
}

void BattleGridGenerator::SetOneRowColor(int, int) const {}

void BattleGridGenerator::ResumeExceptOneRowColor(int) const {}

} // namespace BrixFramework
