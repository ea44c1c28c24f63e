/*
 * Exposes the dice roller manager to Lua as a class based on Engine::Behaviour, with StartDiceRoll
 * as its one bound function.
 */
#include "world/GamePlay_DiceRollerMgrWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "world/DiceRollerMgr.h"

void GamePlay_DiceRollerMgrWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    r.BeginClass<GamePlay::DiceRollerMgr, Engine::Behaviour>("DiceRollerMgr");
    r.Function("StartDiceRoll", &LuaFunctionOf<&GamePlay::DiceRollerMgr::StartDiceRoll>);
    r.EndClass();
}
