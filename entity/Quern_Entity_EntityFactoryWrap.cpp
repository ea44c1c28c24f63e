#include "entity/Quern_Entity_EntityFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/EntityController.h"
#include "entity/EntityFactory.h"

void Quern_Entity_EntityFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::EntityFactory;
    r.BeginClass<EntityFactory>("EntityFactory");
    r.Function("New", &LuaNew<EntityFactory, LuaCtor<>>);
    r.Function("CreateEntity", &LuaFunctionOf<&EntityFactory::CreateEntity>);
    r.Function("ReleaseEntity", &LuaFunctionOf<&EntityFactory::ReleaseEntity>);
    r.Function("ReleaseEntities", &LuaFunctionOf<&EntityFactory::ReleaseEntities>);
    r.Function("GetEntity", &LuaFunctionOf<&EntityFactory::GetEntity>);
    r.Var("Instance", &LuaGetter<&EntityFactory::Instance>, &LuaSetter<&EntityFactory::Instance>);
    r.EndClass();
}
