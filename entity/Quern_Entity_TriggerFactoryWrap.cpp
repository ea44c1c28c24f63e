/*
 * Exposes trigger creation, switching and removal to Lua, as entries added between BeginClass and
 * EndClass.
 */
#include "entity/Quern_Entity_TriggerFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/TriggerFactory.h"

void Quern_Entity_TriggerFactoryWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using Quern::Entity::TriggerFactory;
    r.BeginClass<TriggerFactory>("TriggerFactory");
    // LuaCtor<> lists no argument types. The functions below are static and work on one shared
    // trigger map, whichever object a script makes.
    r.Function("New", &LuaNew<TriggerFactory, LuaCtor<>>);
    r.Function("Enable", &LuaFunctionOf<&TriggerFactory::Enable>);
    r.Function("AddTrigger", &LuaFunctionOf<&TriggerFactory::AddTrigger>);
    r.Function("AddBoxTrigger", &LuaFunctionOf<&TriggerFactory::AddBoxTrigger>);
    r.Function("AddMessTrigger", &LuaFunctionOf<&TriggerFactory::AddMessTrigger>);
    r.Function("DelTrigger", &LuaFunctionOf<&TriggerFactory::DelTrigger>);
    r.EndClass();
}
