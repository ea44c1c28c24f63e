/*
 * Holds the process-wide state of the battle grid in file-scope variables and turns world
 * positions into cell numbers and back. GenBattleGrid builds the cells through the generator,
 * which in turn asks GetRoot for the object it places; Pos2Grid and Grid2Pos read what that left
 * behind. Static initialisation also hands Grid2Pos to EffectController.
 */
#include "entity/BattleAux.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetRegistry.h"
#include "entity/BattleGridGenerator.h"
#include "render/effects/EffectController.h"

#include <cmath>
#include <memory>

namespace BrixFramework {

namespace {

Engine::Ref<Engine::GameObject> root;
std::unique_ptr<BattleGridGenerator> bgg;
float sGridSize = 2;

const bool resetRegistered =
    Engine::ResetRegistry::Add("BrixFramework::BattleAux", [] { BattleAux::ResetForTests(); });

// The comma expression sets the hook and yields true; the constant exists so that the assignment
// runs during static initialisation.
const bool gridEntered = (EffectController::gridPosition = &BattleAux::Grid2Pos, true);

} // namespace

Engine::GameObject* BattleAux::GetRoot() {
    if (root.Get() == nullptr) {
        Engine::GameObject& go = Engine::GameObject::Create("BrixBattleRoot");
        go.AddComponent<BattleAux>();
        root = &go;
    }
    return root.Get();
}

void BattleAux::ShowBattleGrid(bool) {}

Engine::Vector2 BattleAux::GetGridVec(const TouchKit::Gesture::GesturePtr&) {
    return Engine::Vector2::Zero();
}

void BattleAux::GenBattleGrid(int x, int y, float ltx, float lty, float ltz, float gridSize, float degree) {
    sGridSize = gridSize;
    if (bgg == nullptr) {
        bgg = std::make_unique<BattleGridGenerator>();
    }
    bgg->Gen(x, y, ltx, lty, ltz, gridSize, degree);
}

Engine::Vector2 BattleAux::Pos2Grid(Engine::Vector3 pos) {
    if (bgg == nullptr) {
        return Engine::Vector2::Zero();
    }
    const Engine::Vector3 corner = bgg->leftBottomVec3;
    // Adding 1 makes cells count from 1: with corner x 5.2, cell size 2 and x 8.2, 3 / 2 + 1 = 2.5
    // gives column 2.
    return {std::trunc((pos.x - corner.x) / sGridSize + 1), std::trunc((pos.z - corner.z) / sGridSize + 1)};
}

Engine::Vector3 BattleAux::Grid2Pos(int x, int y) {
    if (bgg == nullptr || x < 1 || y < 1 || x > bgg->width || y > bgg->length) {
        return Engine::Vector3::Zero();
    }
    const size_t index = static_cast<size_t>((x - 1) + bgg->width * (y - 1));
    // After DeleteGrid the cells are gone while width and length remain, so the size check catches
    // what the range check lets through.
    return index < bgg->gridxgrid.size() ? bgg->gridxgrid[index] : Engine::Vector3::Zero();
}

void BattleAux::DeleteGrid() {
    Engine::Object::Destroy(GetRoot());
    root = nullptr;
    if (bgg != nullptr) {
        bgg->clear();
    }
}

BattleGridGenerator* BattleAux::Generator() {
    return bgg.get();
}

void BattleAux::ResetForTests() {
    root = nullptr;
    bgg.reset();
    sGridSize = 2;
}

} // namespace BrixFramework
