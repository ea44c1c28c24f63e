/*
 * Exposes the dice roller to Lua as a class based on Engine::Behaviour, with RollDice as its one
 * bound function.
 */
#include "world/GamePlay_DiceRollerWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/DiceRoller.h"

void GamePlay_DiceRollerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<GamePlay::DiceRoller, Engine::Behaviour>("DiceRoller");
    r.Function("RollDice", &LuaFunctionOf<&GamePlay::DiceRoller::RollDice>);
    r.EndClass();
}
