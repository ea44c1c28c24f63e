#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "world/DiceRoller.h"

namespace GamePlay {

// Rolls a pair of dice.
class DiceRollerMgr : public Engine::Behaviour {
public:
    std::string_view TypeName() const override { return "DiceRollerMgr"; }

    Engine::Ref<DiceRoller> leftDiceRoller;
    Engine::Ref<DiceRoller> rightDiceRoller;

    static void RegisterFields();

    // The longer of the two rolls; -1 when a die is missing.
    float StartDiceRoll(int leftTargetPoint, int rightTargetPoint);
    float TestDiceRoll();
};

} // namespace GamePlay
