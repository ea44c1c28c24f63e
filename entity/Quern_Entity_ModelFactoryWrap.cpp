#include "entity/Quern_Entity_ModelFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ModelFactory.h"

void Quern_Entity_ModelFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::ModelFactory;
    r.BeginClass<ModelFactory>("ModelFactory");
    r.Function("New", &LuaNew<ModelFactory, LuaCtor<>>);
    r.Var("Instance", &LuaGetter<&ModelFactory::Instance>, &LuaSetter<&ModelFactory::Instance>);
    r.EndClass();
}
