/*
 * Starts both dice together and reports how long to wait until both have come to rest.
 */
#include "world/DiceRollerMgr.h"

#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace GamePlay {

void DiceRollerMgr::RegisterFields() {
    using R = Engine::ComponentFieldRegistry;
    auto& type = R::RegisterType<DiceRollerMgr>("DiceRollerMgr");
    if (type.fields.empty()) {
        R::AddReference(type, "leftDiceRoller", &DiceRollerMgr::leftDiceRoller);
        R::AddReference(type, "rightDiceRoller", &DiceRollerMgr::rightDiceRoller);
    }
    DiceRoller::RegisterFields();
}

float DiceRollerMgr::StartDiceRoll(int leftTargetPoint, int rightTargetPoint) {
    DiceRoller* left = leftDiceRoller.Get();
    DiceRoller* right = rightDiceRoller.Get();
    // Both references are checked before either die rolls, so a missing one leaves the other
    // still. An inactive die gives -1, so the other's time wins the maximum; two inactive dice
    // give -1.
    if (left == nullptr || right == nullptr) {
        return -1;
    }
    const float l = left->RollDice(leftTargetPoint);
    const float r = right->RollDice(rightTargetPoint);
    return std::max(l, r);
}

float DiceRollerMgr::TestDiceRoll() {
    return StartDiceRoll(Engine::Random::Range(1, 7), Engine::Random::Range(1, 7));
}

} // namespace GamePlay
