/*
 * Registers the static functions of BattleAux with the script side under their C++ names, between
 * one BeginClass and its EndClass, so that scripts can build, query and delete the battle grid.
 */
#include "entity/BrixFramework_BattleAuxWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/lua/Engine_Vector2Wrap.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/BattleAux.h"

void BrixFramework_BattleAuxWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using B = BrixFramework::BattleAux;
    r.BeginClass<B, Behaviour>("BattleAux");
    // Being a component, the class gets a New that goes through LuaNewComponent rather than a
    // plain constructor binding.
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<B>>);
    r.Function("GetRoot", &LuaFunctionOf<&B::GetRoot>);
    r.Function("ShowBattleGrid", &LuaFunctionOf<&B::ShowBattleGrid>);
    r.Function("GetGridVec", &LuaFunctionOf<&B::GetGridVec>);
    r.Function("GenBattleGrid", &LuaFunctionOf<&B::GenBattleGrid>);
    r.Function("Pos2Grid", &LuaFunctionOf<&B::Pos2Grid>);
    r.Function("Grid2Pos", &LuaFunctionOf<&B::Grid2Pos>);
    r.Function("DeleteGrid", &LuaFunctionOf<&B::DeleteGrid>);
    r.EndClass();
}
