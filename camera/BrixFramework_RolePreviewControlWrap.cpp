/*
 * Publishes the role preview control to Lua as a Behaviour subclass, with its track functions, its
 * target and two speeds. The target is a Ref, so adapters convert it to and from a plain transform
 * pointer.
 */
#include "camera/BrixFramework_RolePreviewControlWrap.h"

#include "camera/RolePreviewControl.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace {

using BrixFramework::RolePreviewControl;

Engine::Transform* GetTarget(RolePreviewControl* self) {
    return self->Target.Get();
}
void SetTarget(RolePreviewControl* self, Engine::Transform* target) {
    self->Target = target;
}

} // namespace

void BrixFramework_RolePreviewControlWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using C = RolePreviewControl;
    r.BeginClass<C, Behaviour>("RolePreviewControl");
    r.Function("SetPreviewTrack", &LuaFunctionOf<&C::SetPreviewTrack>);
    r.Function("ClearPreviewTrack", &LuaFunctionOf<&C::ClearPreviewTrack>);
    r.Var("Target", &LuaGetter<&GetTarget>, &LuaSetter<&SetTarget>);
    // The speeds are registered by name alone, without accessors, so these strings must match the
    // field names.
    r.Field("RotateSpeed");
    r.Field("TrackMoveSpeed");
    r.EndClass();
}
