/*
 * Publishes ModelFactory to Lua, covering whole models as well as their single parts, from
 * creation and replacement to scaling, layers and release. Each string is the name scripts call,
 * independent of the C++ identifier beside it, so changing one breaks the scripts that use it.
 */
#include "entity/Quern_Entity_ModelFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ModelFactory.h"

void Quern_Entity_ModelFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::ModelFactory;
    r.BeginClass<ModelFactory>("ModelFactory");
    r.Function("New", &LuaNew<ModelFactory, LuaCtor<>>);
    r.Function("GetModelObject", &LuaFunctionOf<&ModelFactory::GetModelObject>);
    r.Function("CreateModelAll", &LuaFunctionOf<&ModelFactory::CreateModelAll>);
    r.Function("ReplaceModelAll", &LuaFunctionOf<&ModelFactory::ReplaceModelAll>);
    // The variants with and without a callback have separate names, so each binding takes an
    // unambiguous member pointer.
    r.Function("AddModelPartWithCallback", &LuaFunctionOf<&ModelFactory::AddModelPartWithCallback>);
    r.Function("AddModelPart", &LuaFunctionOf<&ModelFactory::AddModelPart>);
    r.Function("DelModelPart", &LuaFunctionOf<&ModelFactory::DelModelPart>);
    r.Function("ChangeModelParts", &LuaFunctionOf<&ModelFactory::ChangeModelParts>);
    r.Function("GetModelPartNodes", &LuaFunctionOf<&ModelFactory::GetModelPartNodes>);
    r.Function("ScaleModelPart", &LuaFunctionOf<&ModelFactory::ScaleModelPart>);
    r.Function("ScaleModelAll", &LuaFunctionOf<&ModelFactory::ScaleModelAll>);
    r.Function("ShowModelAll", &LuaFunctionOf<&ModelFactory::ShowModelAll>);
    r.Function("SetModelLayer", &LuaFunctionOf<&ModelFactory::SetModelLayer>);
    r.Function("ReleaseModel", &LuaFunctionOf<&ModelFactory::ReleaseModel>);
    r.Function("ManualRebindAniamtor", &LuaFunctionOf<&ModelFactory::ManualRebindAniamtor>);
    // Assignable from scripts too; a new value affects everyone who reads Instance afterwards.
    r.Var("Instance", &LuaGetter<&ModelFactory::Instance>, &LuaSetter<&ModelFactory::Instance>);
    r.EndClass();
}
