/*
 * Binds the controller base class to Lua with its clip list as a read-only property; the binding
 * for AnimatorOverrideController names this class as its base.
 */
#include "engine/anim/lua/Engine_RuntimeAnimatorControllerWrap.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/RuntimeAnimatorController.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

namespace Engine {

void Engine_RuntimeAnimatorControllerWrap::Register(LuaRegistrar& r) {
    using C = RuntimeAnimatorController;
    r.BeginClass<C, Object>("RuntimeAnimatorController");
    r.Var("animationClips", &LuaGetter<&C::AnimationClips>, nullptr);
    r.EndClass();
}

} // namespace Engine
