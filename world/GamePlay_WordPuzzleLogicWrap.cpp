#include "world/GamePlay_WordPuzzleLogicWrap.h"

#include "engine/script/LuaRegistrar.h"
#include "world/WordPuzzleLogic.h"

void GamePlay_WordPuzzleLogicWrap::Register(Engine::LuaRegistrar& r) {
    r.BeginClass<GamePlay::WordPuzzleLogic, Engine::Behaviour>("WordPuzzleLogic");
    r.EndClass();
}
