#include "engine/nav/lua/Engine_AI_NavMeshWrap.h"

#include "engine/nav/NavMesh.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>

namespace Engine {

namespace {

// The nearest point of the mesh within `maxDistance`, as the second result.
bool SamplePosition(Vector3 sourcePosition, Vector3& hitPosition, float maxDistance, int areaMask) {
    const auto hit = NavMesh::SamplePosition(sourcePosition, maxDistance, areaMask);
    hitPosition = hit ? hit->position : sourcePosition;
    return hit.has_value();
}
bool CalculatePath(Vector3 source, Vector3 target, int areaMask, const std::shared_ptr<NavMeshPath>& path) {
    return path != nullptr && NavMesh::CalculatePath(source, target, areaMask, *path);
}
// Whether the straight line is stopped by a mesh edge, and where.
bool Raycast(Vector3 source, Vector3 target, Vector3& hitPosition, int areaMask) {
    const auto hit = NavMesh::Raycast(source, target, areaMask);
    hitPosition = hit ? hit->position : target;
    return hit && hit->hit;
}
int AllAreas() {
    return NavMesh::kAllAreas;
}

} // namespace

void Engine_AI_NavMeshWrap::Register(LuaRegistrar& r) {
    r.BeginStaticLib("NavMesh");
    r.Function("SamplePosition", &LuaFunctionOf<&SamplePosition>);
    r.Function("CalculatePath", &LuaFunctionOf<&CalculatePath>);
    r.Function("Raycast", &LuaFunctionOf<&Raycast>);
    r.Var("AllAreas", &LuaGetter<&AllAreas>, nullptr);
    r.EndStaticLib();
}

} // namespace Engine
