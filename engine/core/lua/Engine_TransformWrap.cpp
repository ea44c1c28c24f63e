/*
 * Binds the transform hierarchy and its spatial values for scripts. Register hands most Transform
 * members to the binding templates directly and goes through the free functions above it for
 * parent and root. SetParent serves both the script method and the `parent` variable, so a change
 * to it alters both.
 */
#include "engine/core/lua/Engine_TransformWrap.h"

#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

namespace {

void SetParent(Transform* self, Transform* parent) {
    self->SetParent(parent);
}
// Has its own name so that each argument count has its own function address: LuaOverloads takes
// the two as template arguments.
void SetParentStays(Transform* self, Transform* parent, bool worldPositionStays) {
    self->SetParent(parent, worldPositionStays);
}
Transform* GetParent(Transform* self) {
    return self->Parent();
}
Transform& GetRoot(Transform* self) {
    return self->Root();
}

} // namespace

void Engine_TransformWrap::Register(LuaRegistrar& r) {
    r.BeginClass<Transform, Component>("Transform");
    r.Function("SetParent", &LuaOverloads<&SetParent, &SetParentStays>);
    r.Function("GetChild", &LuaFunctionOf<&Transform::GetChild>);
    r.Function("GetSiblingIndex", &LuaFunctionOf<&Transform::GetSiblingIndex>);
    r.Function("SetSiblingIndex", &LuaFunctionOf<&Transform::SetSiblingIndex>);
    r.Function("SetAsFirstSibling", &LuaFunctionOf<&Transform::SetAsFirstSibling>);
    r.Function("SetAsLastSibling", &LuaFunctionOf<&Transform::SetAsLastSibling>);
    r.Function("IsChildOf", &LuaFunctionOf<&Transform::IsChildOf>);
    r.Function("Find", &LuaFunctionOf<&Transform::Find>);
    r.Function("TransformPoint", &LuaFunctionOf<&Transform::TransformPoint>);
    r.Function("InverseTransformPoint", &LuaFunctionOf<&Transform::InverseTransformPoint>);
    r.Function("TransformDirection", &LuaFunctionOf<&Transform::TransformDirection>);
    // Assigning `parent` runs the same SetParent as the call with one argument, so both leave the
    // world position to what Transform does when no flag is given.
    r.Var("parent", &LuaGetter<&GetParent>, &LuaSetter<&SetParent>);
    r.Var("root", &LuaGetter<&GetRoot>, nullptr);
    r.Var("childCount", &LuaGetter<&Transform::ChildCount>, nullptr);
    r.Var("position", &LuaGetter<&Transform::Position>, &LuaSetter<&Transform::SetPosition>);
    r.Var("localPosition", &LuaGetter<&Transform::LocalPosition>, &LuaSetter<&Transform::SetLocalPosition>);
    r.Var("rotation", &LuaGetter<&Transform::Rotation>, &LuaSetter<&Transform::SetRotation>);
    r.Var("localRotation", &LuaGetter<&Transform::LocalRotation>, &LuaSetter<&Transform::SetLocalRotation>);
    r.Var("eulerAngles", &LuaGetter<&Transform::EulerAngles>, &LuaSetter<&Transform::SetEulerAngles>);
    r.Var("localEulerAngles", &LuaGetter<&Transform::LocalEulerAngles>,
          &LuaSetter<&Transform::SetLocalEulerAngles>);
    r.Var("localScale", &LuaGetter<&Transform::LocalScale>, &LuaSetter<&Transform::SetLocalScale>);
    // The last four pass a null setter; a script turns the object through `rotation` or the angles
    // rather than by assigning `forward`.
    r.Var("lossyScale", &LuaGetter<&Transform::LossyScale>, nullptr);
    r.Var("forward", &LuaGetter<&Transform::Forward>, nullptr);
    r.Var("up", &LuaGetter<&Transform::Up>, nullptr);
    r.Var("right", &LuaGetter<&Transform::Right>, nullptr);
    r.EndClass();
}

} // namespace Engine
