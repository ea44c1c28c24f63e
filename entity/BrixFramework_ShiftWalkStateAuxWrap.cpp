/*
 * Publishes ShiftWalkStateAux to scripts as a Behaviour subclass that they can create, give a stop
 * delegate and feed with way points.
 */
#include "entity/BrixFramework_ShiftWalkStateAuxWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ShiftWalkStateAux.h"

void BrixFramework_ShiftWalkStateAuxWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using M = BrixFramework::ShiftWalkStateAux;
    r.BeginClass<M, Behaviour>("ShiftWalkStateAux");
    // Creation goes through the component factory, since the class is a Behaviour.
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<M>>);
    r.Function("AddStopDelegate", &LuaFunctionOf<&M::AddStopDelegate>);
    r.Function("AddNextWayPoint", &LuaFunctionOf<&M::AddNextWayPoint>);
    r.EndClass();
}
