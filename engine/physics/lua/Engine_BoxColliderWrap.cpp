#include "engine/physics/lua/Engine_BoxColliderWrap.h"

#include "engine/physics/BoxCollider.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_BoxColliderWrap::Register(LuaRegistrar& r) {
    r.BeginClass<BoxCollider, Collider>("BoxCollider");
    r.Var("center", &LuaGetter<&BoxCollider::center>, &LuaSetter<&BoxCollider::center>);
    r.Var("size", &LuaGetter<&BoxCollider::size>, &LuaSetter<&BoxCollider::size>);
    r.EndClass();
}

} // namespace Engine
