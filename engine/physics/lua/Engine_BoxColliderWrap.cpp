/*
 * Gives Lua scripts the box collider's centre and size as properties that run the C++ getters and
 * setters, declared between BeginClass and EndClass.
 */
#include "engine/physics/lua/Engine_BoxColliderWrap.h"

#include "engine/physics/BoxCollider.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_BoxColliderWrap::Register(LuaRegistrar& r) {
    r.BeginClass<BoxCollider, Collider>("BoxCollider");
    r.Var("center", &LuaGetter<&BoxCollider::Center>, &LuaSetter<&BoxCollider::SetCenter>);
    r.Var("size", &LuaGetter<&BoxCollider::Size>, &LuaSetter<&BoxCollider::SetSize>);
    r.EndClass();
}

} // namespace Engine
