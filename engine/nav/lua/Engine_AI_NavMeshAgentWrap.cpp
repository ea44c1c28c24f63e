/*
 * Binds NavMeshAgent to Lua. Register describes the class between BeginClass and EndClass; members
 * whose signatures suit scripts are bound directly, and the rest go through the small functions
 * above it, which take the agent first and convert shared paths and the enum.
 */
#include "engine/nav/lua/Engine_AI_NavMeshAgentWrap.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>

namespace Engine {

namespace {

// Fills the script's own path object in place; a null path gives false and leaves the agent alone.
bool CalculatePath(NavMeshAgent* self, Vector3 target, const std::shared_ptr<NavMeshPath>& path) {
    return path != nullptr && self->CalculatePath(target, *path);
}
// The agent stores a copy, so later changes to the script's object do not reach it.
bool SetPath(NavMeshAgent* self, const std::shared_ptr<NavMeshPath>& path) {
    return path != nullptr && self->SetPath(*path);
}
// A copy: the agent's own path changes as it walks.
std::shared_ptr<NavMeshPath> GetPath(NavMeshAgent* self) {
    return std::make_shared<NavMeshPath>(self->Path());
}
// Drops the result, so assigning `destination` does not report a failure; the SetDestination
// function is bound to the member that returns it.
void SetDestination(NavMeshAgent* self, Vector3 target) {
    self->SetDestination(target);
}
// Scripts see the enum as its number, 0 to 4.
int GetAvoidance(NavMeshAgent* self) {
    return static_cast<int>(self->obstacleAvoidanceType);
}
void SetAvoidance(NavMeshAgent* self, int value) {
    self->obstacleAvoidanceType = static_cast<ObstacleAvoidanceType>(value);
}

} // namespace

void Engine_AI_NavMeshAgentWrap::Register(LuaRegistrar& r) {
    using A = NavMeshAgent;
    r.BeginClass<A, Behaviour>("NavMeshAgent");
    r.Function("SetDestination", &LuaFunctionOf<&A::SetDestination>);
    r.Function("CalculatePath", &LuaFunctionOf<&CalculatePath>);
    r.Function("SetPath", &LuaFunctionOf<&SetPath>);
    r.Function("ResetPath", &LuaFunctionOf<&A::ResetPath>);
    r.Function("Warp", &LuaFunctionOf<&A::Warp>);
    r.Field("speed");
    r.Field("acceleration");
    r.Field("angularSpeed");
    r.Field("stoppingDistance");
    r.Field("radius");
    r.Field("height");
    r.Field("areaMask");
    r.Var("updatePosition", &LuaGetter<&A::updatePosition>, &LuaSetter<&A::updatePosition>);
    r.Var("updateRotation", &LuaGetter<&A::updateRotation>, &LuaSetter<&A::updateRotation>);
    r.Var("obstacleAvoidanceType", &LuaGetter<&GetAvoidance>, &LuaSetter<&SetAvoidance>);
    r.Var("destination", &LuaGetter<&A::Destination>, &LuaSetter<&SetDestination>);
    r.Var("isStopped", &LuaGetter<&A::IsStopped>, &LuaSetter<&A::SetIsStopped>);
    // From here to nextPosition the properties have no setter.
    r.Var("isOnNavMesh", &LuaGetter<&A::IsOnNavMesh>, nullptr);
    r.Var("hasPath", &LuaGetter<&A::HasPath>, nullptr);
    r.Var("pathPending", &LuaGetter<&A::PathPending>, nullptr);
    r.Var("remainingDistance", &LuaGetter<&A::RemainingDistance>, nullptr);
    r.Var("velocity", &LuaGetter<&A::Velocity>, nullptr);
    r.Var("nextPosition", &LuaGetter<&A::NextPosition>, nullptr);
    // Changing the corners of a path read here has no effect on the agent until it is assigned
    // back.
    r.Var("path", &LuaGetter<&GetPath>, &LuaSetter<&SetPath>);
    r.EndClass();
}

} // namespace Engine
