/*
 * Binds Animator and the enums used with it to Lua. Small free functions stand in for members with
 * default arguments, for results that need converting and for overloads by argument count; other
 * members bind directly. Many calls accept a state or parameter either as an int or as a string,
 * so they are registered as overload sets. The free functions reach the animator through Self,
 * which turns a null into a script error before any member is touched.
 */
#include "engine/anim/lua/Engine_AnimatorWrap.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaException.h"
#include "engine/script/LuaRegistrar.h"

#include <memory>

namespace Engine {

namespace {

using A = Animator;

// The functions below stand for members: the generated wrapper hands them a null for a destroyed object.
A& Self(A* self) {
    if (self == nullptr) {
        throw LuaException("attempt to call an Engine.Animator member on a nil or destroyed object");
    }
    return *self;
}

// The state calls with the defaults scripts may leave out.
template <class Key> void Play1(A* self, Key state) {
    // The shorter forms pass fewer arguments on, so the defaults declared by Animator::Play apply
    // and are not repeated here.
    Self(self).Play(state);
}
template <class Key> void Play2(A* self, Key state, int layer) {
    Self(self).Play(state, layer);
}
template <class Key> void Play3(A* self, Key state, int layer, float t) {
    Self(self).Play(state, layer, t);
}
// Cross-fades: in fixed time the offset defaults to 0 seconds, normalised it keeps the current time.
template <class Key, bool Normalized> void Fade(A* self, Key state, float duration, int layer, float offset) {
    // The flag is a template argument, so each instantiation contains just one of the two calls.
    // Both take the same argument order, but `duration` and `offset` are normalised in the first
    // and in seconds in the second.
    if constexpr (Normalized) {
        Self(self).CrossFade(state, duration, layer, offset);
    } else {
        Self(self).CrossFadeInFixedTime(state, duration, layer, offset);
    }
}
template <class Key, bool Normalized> void Fade2(A* self, Key state, float duration) {
    // Leaves the layer open by passing -1. The offset has to be chosen here because the two kinds
    // of fade differ: Fade2<int, true> passes A::kCurrentTime, Fade2<int, false> passes 0.
    Fade<Key, Normalized>(self, state, duration, -1, Normalized ? A::kCurrentTime : 0.0f);
}
template <class Key, bool Normalized> void Fade3(A* self, Key state, float duration, int layer) {
    // Takes the caller's layer but picks the offset by the same rule as Fade2.
    Fade<Key, Normalized>(self, state, duration, layer, Normalized ? A::kCurrentTime : 0.0f);
}

void LookAt1(A* self, float w) {
    // One function per argument count, from one to five, because a function pointer carries no
    // default arguments. Weights left out take the defaults declared by Animator::SetLookAtWeight.
    Self(self).SetLookAtWeight(w);
}
void LookAt2(A* self, float w, float body) {
    Self(self).SetLookAtWeight(w, body);
}
void LookAt3(A* self, float w, float body, float head) {
    Self(self).SetLookAtWeight(w, body, head);
}
void LookAt4(A* self, float w, float body, float head, float eyes) {
    Self(self).SetLookAtWeight(w, body, head, eyes);
}
void LookAt5(A* self, float w, float body, float head, float eyes, float clamp) {
    Self(self).SetLookAtWeight(w, body, head, eyes, clamp);
}

std::shared_ptr<AnimatorStateInfo> Current(A* self, int layer) {
    // The state is copied into an object that the script shares ownership of, so it stays valid,
    // and unchanged, while the animator moves on.
    return std::make_shared<AnimatorStateInfo>(Self(self).GetCurrentAnimatorStateInfo(layer));
}
std::shared_ptr<AnimatorStateInfo> Next(A* self, int layer) {
    // A separate copy as in Current, taken from the layer's next state.
    return std::make_shared<AnimatorStateInfo>(Self(self).GetNextAnimatorStateInfo(layer));
}
Transform* Bone(A* self, HumanBodyBones bone) {
    return Self(self).GetBoneTransform(bone);
}

// The parameter names in the controller's order.
std::vector<std::string> ParameterNames(A* self) {
    // A name's position, counted from 0 in this vector, is the index that ParameterType expects.
    std::vector<std::string> names;
    for (const auto& p : Self(self).Parameters()) {
        names.push_back(p.name);
    }
    return names;
}
AnimatorControllerParameterType ParameterType(A* self, int index) {
    const auto& params = Self(self).Parameters();
    // The sign is tested first, so the cast to size_t never sees a negative index. With three
    // parameters, 0 to 2 give real types while -1 and 3 give Float. A script therefore cannot tell
    // a bad index from a float parameter by the result, and should compare with `parameterCount`
    // first.
    return index >= 0 && index < static_cast<int>(params.size()) ? params[static_cast<size_t>(index)].type
                                                                 : AnimatorControllerParameterType::Float;
}

void Update(A* self, float dt) {
    Self(self).Update(dt);
}

} // namespace

void Engine_AnimatorWrap::Register(LuaRegistrar& r) {
    using SV = std::string_view;
    r.BeginClass<A, Behaviour>("Animator");
    r.Function("StringToHash", &LuaFunctionOf<&A::StringToHash>);
    // Six forms: one, two or three arguments, each with an int or a string key. A new form needs
    // its own instantiation in this list to be reachable from script.
    r.Function("Play",
               &LuaOverloads<&Play1<int>, &Play1<SV>, &Play2<int>, &Play2<SV>, &Play3<int>, &Play3<SV>>);
    // The `false` instantiations are the fixed-time fades and the `true` ones below are the
    // normalised fades. Swapping the flag would still compile but would change the unit of
    // durations and offsets.
    r.Function("CrossFadeInFixedTime",
               &LuaOverloads<&Fade2<int, false>, &Fade2<SV, false>, &Fade3<int, false>, &Fade3<SV, false>,
                             &Fade<int, false>, &Fade<SV, false>>);
    r.Function("CrossFade", &LuaOverloads<&Fade2<int, true>, &Fade2<SV, true>, &Fade3<int, true>,
                                          &Fade3<SV, true>, &Fade<int, true>, &Fade<SV, true>>);
    // SetTrigger names two C++ members, and a template argument must be a single one, so the cast
    // selects it by signature. The parameter calls that follow use the same pattern, with `const`
    // in the cast for the getters.
    r.Function("SetTrigger", &LuaOverloads<static_cast<void (A::*)(int)>(&A::SetTrigger),
                                           static_cast<void (A::*)(SV)>(&A::SetTrigger)>);
    r.Function("ResetTrigger", &LuaOverloads<static_cast<void (A::*)(int)>(&A::ResetTrigger),
                                             static_cast<void (A::*)(SV)>(&A::ResetTrigger)>);
    r.Function("SetBool", &LuaOverloads<static_cast<void (A::*)(int, bool)>(&A::SetBool),
                                        static_cast<void (A::*)(SV, bool)>(&A::SetBool)>);
    r.Function("GetBool", &LuaOverloads<static_cast<bool (A::*)(int) const>(&A::GetBool),
                                        static_cast<bool (A::*)(SV) const>(&A::GetBool)>);
    r.Function("SetFloat", &LuaOverloads<static_cast<void (A::*)(int, float)>(&A::SetFloat),
                                         static_cast<void (A::*)(SV, float)>(&A::SetFloat)>);
    r.Function("GetFloat", &LuaOverloads<static_cast<float (A::*)(int) const>(&A::GetFloat),
                                         static_cast<float (A::*)(SV) const>(&A::GetFloat)>);
    r.Function("SetInteger", &LuaOverloads<static_cast<void (A::*)(int, int)>(&A::SetInteger),
                                           static_cast<void (A::*)(SV, int)>(&A::SetInteger)>);
    r.Function("GetInteger", &LuaOverloads<static_cast<int (A::*)(int) const>(&A::GetInteger),
                                           static_cast<int (A::*)(SV) const>(&A::GetInteger)>);
    r.Function("GetParameterNames", &LuaFunctionOf<&ParameterNames>);
    r.Function("GetParameterType", &LuaFunctionOf<&ParameterType>);
    // Bound through the helpers above so that scripts get an owned copy of the state.
    r.Function("GetCurrentAnimatorStateInfo", &LuaFunctionOf<&Current>);
    r.Function("GetNextAnimatorStateInfo", &LuaFunctionOf<&Next>);
    r.Function("IsInTransition", &LuaFunctionOf<&A::IsInTransition>);
    r.Function("HasState", &LuaFunctionOf<&A::HasState>);
    r.Function("GetLayerName", &LuaFunctionOf<&A::GetLayerName>);
    r.Function("GetBoneTransform", &LuaFunctionOf<&Bone>);
    r.Function("Rebind", &LuaFunctionOf<&A::Rebind>);
    r.Function("Update", &LuaFunctionOf<&Update>);
    r.Function("StopPlayback", &LuaFunctionOf<&A::StopPlayback>);
    // The argument count alone selects among these five, since every argument is a float.
    r.Function("SetLookAtWeight", &LuaOverloads<&LookAt1, &LookAt2, &LookAt3, &LookAt4, &LookAt5>);
    r.Function("SetLookAtPosition", &LuaFunctionOf<&A::SetLookAtPosition>);
    // Has both a getter and a setter, as `avatar` does. Properties with a null setter, such as
    // `isInitialized`, describe state that scripts can read but not assign here.
    r.Var("runtimeAnimatorController", &LuaGetter<&A::GetRuntimeAnimatorController>,
          &LuaSetter<&A::SetRuntimeAnimatorController>);
    r.Var("avatar", &LuaGetter<&A::GetAvatar>, &LuaSetter<&A::SetAvatar>);
    r.Var("isInitialized", &LuaGetter<&A::IsInitialized>, nullptr);
    r.Var("isHuman", &LuaGetter<&A::IsHuman>, nullptr);
    r.Var("hasOverrideController", &LuaGetter<&A::HasOverrideController>, nullptr);
    // These four are registered by name alone, with no accessor given here, unlike the Var entries
    // around them. The spelling of the string is therefore what identifies the field.
    r.Field("cullingMode");
    r.Field("updateMode");
    r.Field("speed");
    r.Field("keepAnimatorStateOnDisable");
    r.Var("layerCount", &LuaGetter<&A::LayerCount>, nullptr);
    r.Var("parameterCount", &LuaGetter<&A::ParameterCount>, nullptr);
    r.EndClass();
    // The enum values are taken from the C++ enumerators, so renumbering one there carries over to
    // scripts, while a new enumerator needs its own line here.
    r.BeginEnum<AnimatorCullingMode>("AnimatorCullingMode");
    r.EnumValue("AlwaysAnimate", static_cast<int>(AnimatorCullingMode::AlwaysAnimate));
    r.EnumValue("CullUpdateTransforms", static_cast<int>(AnimatorCullingMode::CullUpdateTransforms));
    r.EnumValue("CullCompletely", static_cast<int>(AnimatorCullingMode::CullCompletely));
    r.EndEnum();
    r.BeginEnum<AnimatorUpdateMode>("AnimatorUpdateMode");
    r.EnumValue("Normal", static_cast<int>(AnimatorUpdateMode::Normal));
    r.EnumValue("AnimatePhysics", static_cast<int>(AnimatorUpdateMode::AnimatePhysics));
    r.EnumValue("UnscaledTime", static_cast<int>(AnimatorUpdateMode::UnscaledTime));
    r.EndEnum();
    r.BeginEnum<AnimatorControllerParameterType>("AnimatorControllerParameterType");
    r.EnumValue("Float", static_cast<int>(AnimatorControllerParameterType::Float));
    r.EnumValue("Int", static_cast<int>(AnimatorControllerParameterType::Int));
    r.EnumValue("Bool", static_cast<int>(AnimatorControllerParameterType::Bool));
    r.EnumValue("Trigger", static_cast<int>(AnimatorControllerParameterType::Trigger));
    r.EndEnum();
    r.BeginEnum<HumanBodyBones>("HumanBodyBones");
    // Registers bones from 0 up to but not including LastBone, which serves as the end marker.
    // This relies on the enumerators being numbered without gaps. The script names come from
    // Avatar::BoneName, so a bone added before LastBone appears here without a change to this
    // loop.
    for (int b = 0; b < static_cast<int>(HumanBodyBones::LastBone); ++b) {
        r.EnumValue(Avatar::BoneName(static_cast<HumanBodyBones>(b)), b);
    }
    r.EndEnum();
}

} // namespace Engine
