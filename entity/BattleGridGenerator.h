#pragma once

#include "engine/core/math/Vector3.h"

#include <vector>

namespace BrixFramework {

// The cells of a battle grid: square cells laid on the ground from a left-bottom corner, turned about the
// vertical axis. Cell (col, row), counted from 0, is at index col + row * width.
class BattleGridGenerator {
public:
    int width = 6;
    int length = 10;
    Engine::Vector3 leftBottomVec3{5.2f, 0.28f, -7.1f};
    float gridSize = 2;
    // World positions of the cell centres, row by row; empty before Gen and after clear.
    std::vector<Engine::Vector3> gridxgrid;

    // `x` columns and `y` rows (0 keeps the previous count), the corner, the cell size and the turn in
    // degrees; places the grid root at the corner with that turn.
    void Gen(int x, int y, float ltx, float lty, float ltz, float size, float degree);
    // There is no visible grid: row colours do nothing.
    void SetOneRowColor(int c, int r) const;
    void ResumeExceptOneRowColor(int r) const;
    void clear() { gridxgrid.clear(); }
};

} // namespace BrixFramework
