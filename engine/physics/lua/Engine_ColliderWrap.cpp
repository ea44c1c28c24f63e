/*
 * Declares the collider script class on top of Component, with enabled and isTrigger as its
 * fields.
 */
#include "engine/physics/lua/Engine_ColliderWrap.h"

#include "engine/physics/Collider.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_ColliderWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Collider, Component>("Collider");
    r.Field("enabled");
    r.Field("isTrigger");
    r.EndClass();
}

} // namespace Engine
