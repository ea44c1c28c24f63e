/*
 * Gives Lua access to EntityFactory: creating, finding and releasing entities, moving and turning
 * them, and attaching move controllers. Scripts normally need an object to call these on, which
 * they can take from Instance or construct with New.
 */
#include "entity/Quern_Entity_EntityFactoryWrap.h"

#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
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
    r.Function("SetEntityLayer", &LuaFunctionOf<&EntityFactory::SetEntityLayer>);
    r.Function("SetEntityPosition", &LuaFunctionOf<&EntityFactory::SetEntityPosition>);
    // The position, forward and right getters share the optional-outputs binder, while the setters
    // use the ordinary one.
    r.Function("GetEntityPosition", &LuaFunctionOptionalOutputs<&EntityFactory::GetEntityPosition>);
    r.Function("SetEntityRotation", &LuaFunctionOf<&EntityFactory::SetEntityRotation>);
    r.Function("GetEntityTransformForward",
               &LuaFunctionOptionalOutputs<&EntityFactory::GetEntityTransformForward>);
    r.Function("GetEntityTransformRight",
               &LuaFunctionOptionalOutputs<&EntityFactory::GetEntityTransformRight>);
    r.Function("SetMoveController", &LuaFunctionOf<&EntityFactory::SetMoveController>);
    r.Function("RemoveMoveController", &LuaFunctionOf<&EntityFactory::RemoveMoveController>);
    r.Function("Enable", &LuaFunctionOf<&EntityFactory::Enable>);
    // Bound for writing as well as reading, so a script can replace the factory that later readers
    // of Instance receive.
    r.Var("Instance", &LuaGetter<&EntityFactory::Instance>, &LuaSetter<&EntityFactory::Instance>);
    r.EndClass();
}
