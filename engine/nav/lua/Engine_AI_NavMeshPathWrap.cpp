/*
 * Lets scripts create a NavMeshPath, clear it and read its corners and status, both bound without
 * a setter.
 */
#include "engine/nav/lua/Engine_AI_NavMeshPathWrap.h"

#include "engine/nav/NavMeshPath.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

// The enum as its number: 0 complete, 1 partial, 2 invalid, as for a new path.
int Status(NavMeshPath* self) {
    return static_cast<int>(self->status);
}

} // namespace

void Engine_AI_NavMeshPathWrap::Register(LuaRegistrar& r) {
    r.BeginClass<NavMeshPath>("NavMeshPath");
    r.Function("New", &LuaNew<NavMeshPath, LuaCtor<>>);
    r.Function("ClearCorners", &LuaFunctionOf<&NavMeshPath::ClearCorners>);
    r.Var("corners", &LuaGetter<&NavMeshPath::corners>, nullptr);
    r.Var("status", &LuaGetter<&Status>, nullptr);
    r.EndClass();
}

} // namespace Engine
