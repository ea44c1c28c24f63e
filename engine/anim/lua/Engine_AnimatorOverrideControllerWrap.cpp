/*
 * Binds AnimatorOverrideController to Lua, including its construction and its clip lookup by name
 * or by original clip. New objects come from RuntimeAssets rather than from a plain constructor
 * binding.
 */
#include "engine/anim/lua/Engine_AnimatorOverrideControllerWrap.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/assets/RuntimeAssets.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>
#include <vector>

namespace Engine {

namespace {

using O = AnimatorOverrideController;

O* Make() {
    // RuntimeAssets::Make returns a reference, and scripts receive the address of that same
    // object, so nothing here deletes it.
    O& made = RuntimeAssets::Make<O>();
    made.SetName("AnimatorOverrideController");
    return &made;
}
O* MakeFrom(RuntimeAnimatorController* base) {
    O* made = Make();
    made->SetRuntimeAnimatorController(base);
    return made;
}

} // namespace

void Engine_AnimatorOverrideControllerWrap::Register(LuaRegistrar& r) {
    using SV = std::string_view;
    r.BeginClass<O, RuntimeAnimatorController>("AnimatorOverrideController");
    // New() gives a controller without a base set here; New(base) also assigns the base
    // controller.
    r.Function("New", &LuaFactories<&Make, &MakeFrom>);
    // Get and Set are overloaded in C++, so the casts pick the exact member for each template
    // argument. The key is either a string or an AnimationClip.
    r.Function("get_Item",
               &LuaOverloads<static_cast<AnimationClip* (O::*)(SV) const>(&O::Get),
                             static_cast<AnimationClip* (O::*)(const AnimationClip*) const>(&O::Get)>);
    r.Function("set_Item",
               &LuaOverloads<static_cast<void (O::*)(SV, AnimationClip*)>(&O::Set),
                             static_cast<void (O::*)(const AnimationClip*, AnimationClip*)>(&O::Set)>);
    r.Var("runtimeAnimatorController", &LuaGetter<&O::GetRuntimeAnimatorController>,
          &LuaSetter<&O::SetRuntimeAnimatorController>);
    r.Var("overridesCount", &LuaGetter<&O::OverridesCount>, nullptr);
    r.EndClass();
}

} // namespace Engine
