#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "kits/touch/Gesture.h"

namespace Engine {
class GameObject;
}

namespace BrixFramework {

class BattleGridGenerator;

// The battle grid for the scripts: one grid per process, its root object "BrixBattleRoot" carrying this
// component. Scripts address cells from 1: column x up to the width, row y up to the length.
class BattleAux : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "BattleAux"; }

    static Engine::GameObject* GetRoot();
    static void ShowBattleGrid(bool flag);
    static Engine::Vector2 GetGridVec(const TouchKit::Gesture::GesturePtr& gesture);
    static void GenBattleGrid(int x, int y, float ltx, float lty, float ltz, float gridSize, float degree);
    // Measured along the world X and Z axes from the corner, truncated towards zero: the grid's turn is not
    // undone. Before the first grid, (0, 0).
    static Engine::Vector2 Pos2Grid(Engine::Vector3 pos);
    // The cell centre; the zero vector for a cell outside the grid or with no grid built.
    static Engine::Vector3 Grid2Pos(int x, int y);
    // Destroys the root and drops the cells; the generator keeps its sizes and corner.
    static void DeleteGrid();

    static BattleGridGenerator* Generator();
    static void ResetForTests();
};

} // namespace BrixFramework
