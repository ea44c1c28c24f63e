/*
 * Publishes ModelAux to scripts: methods for animation, parameters, materials, shadows and looking
 * at the camera, plus a few properties. Methods are bound straight from their member pointers,
 * while properties name a getter and a setter separately, which lets some be read and written by
 * different routes and one have no setter. No New is registered here, unlike in the CharacterAux
 * binding.
 */
#include "entity/BrixFramework_ModelAuxWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/ModelAux.h"

namespace {

// Hands scripts the shadow mode as a plain integer, so they depend on the numeric values the cast
// yields. Taking the object as its first parameter lets this free function stand where a member
// getter would.
int ShadowMode(const BrixFramework::ModelAux* self) {
    return static_cast<int>(self->shadowMode);
}

} // namespace

void BrixFramework_ModelAuxWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using BrixFramework::ModelAux;
    using M = ModelAux;
    r.BeginClass<M, Behaviour>("ModelAux");
    r.Function("Init", &LuaFunctionOf<&M::Init>);
    r.Function("BindLuaObj", &LuaFunctionOf<&M::BindLuaObj>);
    r.Function("SetVoiceGender", &LuaFunctionOf<&M::SetVoiceGender>);
    // Scripts see a property here, but both directions run through methods of the class.
    r.Var("animator", &LuaGetter<&M::GetAnimator>, &LuaSetter<&M::SetAnimator>);
    // Both overloads go under one script name; the casts choose them by their first parameter, int
    // or string view.
    r.Function("PlayAnimatorByDuration",
               &LuaOverloads<static_cast<void (M::*)(int, float)>(&M::PlayAnimatorByDuration),
                             static_cast<void (M::*)(std::string_view, float)>(&M::PlayAnimatorByDuration)>);
    r.Function("PlayAnimator", &LuaFunctionOf<&M::PlayAnimator>);
    r.Function("PlayAnimatorIfNot", &LuaFunctionOf<&M::PlayAnimatorIfNot>);
    r.Function("PlayAnimatorWithNTime", &LuaFunctionOf<&M::PlayAnimatorWithNTime>);
    r.Function("PlayAnimatorNow", &LuaFunctionOf<&M::PlayAnimatorNow>);
    r.Function("GetAnimationLength", &LuaFunctionOf<&M::GetAnimationLength>);
    r.Function("SetAnimatorNoCulling", &LuaFunctionOf<&M::SetAnimatorNoCulling>);
    r.Function("AnimatorToOverride", &LuaFunctionOf<&M::AnimatorToOverride>);
    r.Function("ResetCullingMode", &LuaFunctionOf<&M::ResetCullingMode>);
    r.Function("PlayAnimatorByCondition", &LuaFunctionOf<&M::PlayAnimatorByCondition>);
    r.Function("SetFloatParam", &LuaFunctionOf<&M::SetFloatParam>);
    r.Function("GetFloatParam", &LuaFunctionOf<&M::GetFloatParam>);
    r.Function("SetBoolParam", &LuaFunctionOf<&M::SetBoolParam>);
    r.Function("GetBoolParam", &LuaFunctionOf<&M::GetBoolParam>);
    r.Function("SetIntParam", &LuaFunctionOf<&M::SetIntParam>);
    r.Function("GetIntParam", &LuaFunctionOf<&M::GetIntParam>);
    r.Function("HasParam", &LuaFunctionOf<&M::HasParam>);
    r.Function("SetFootStepList", &LuaFunctionOf<&M::SetFootStepList>);
    r.Function("PlayCamera", &LuaFunctionOf<&M::PlayCamera>);
    r.Function("StopCamera", &LuaFunctionOf<&M::StopCamera>);
    r.Function("HideModel", &LuaFunctionOf<&M::HideModel>);
    r.Function("ReshowModel", &LuaFunctionOf<&M::ReshowModel>);
    r.Function("AddMaterial", &LuaFunctionOf<&M::AddMaterial>);
    r.Function("RecoverMaterials", &LuaFunctionOf<&M::RecoverMaterials>);
    r.Function("ShowAllParts", &LuaFunctionOf<&M::ShowAllParts>);
    r.Function("SetShaderLodHigh", &LuaFunctionOf<&M::SetShaderLodHigh>);
    r.Function("SetFakeShadowScale", &LuaFunctionOf<&M::SetFakeShadowScale>);
    // The cast fixes the one-bool signature, so a form with other parameters would not be
    // reachable under this name.
    r.Function("SetShadowReceiveEnabled",
               &LuaFunctionOf<static_cast<void (M::*)(bool)>(&M::SetShadowReceiveEnabled)>);
    r.Function("SetEnableExclusiveParts", &LuaFunctionOf<&M::SetEnableExclusiveParts>);
    r.Function("WaitForWanderStart", &LuaFunctionOf<&M::WaitForWanderStart>);
    r.Function("WalkFromToWithAnim", &LuaFunctionOf<&M::WalkFromToWithAnim>);
    r.Function("GetModelHeight", &LuaFunctionOf<&M::GetModelHeight>);
    r.Function("EnableIKLookAt", &LuaFunctionOf<&M::EnableIKLookAt>);
    r.Function("SetLookAtCamera", &LuaFunctionOf<&M::SetLookAtCamera>);
    r.Function("CancelLookAtCamera", &LuaFunctionOf<&M::CancelLookAtCamera>);
    // With null in the setter's place, this entry gives scripts no means to change the mode.
    r.Var("shadowMode", &LuaGetter<&ShadowMode>, nullptr);
    // Reads take the member itself, while writes go through the Set method, so the class takes
    // part in each change; the three flags after it follow the same pattern.
    r.Var("isMatInstanced", &LuaGetter<&M::isMatInstanced>, &LuaSetter<&M::SetIsMatInstanced>);
    r.Var("isShaderLODHigh", &LuaGetter<&M::isShaderLODHigh>, &LuaSetter<&M::SetIsShaderLODHigh>);
    r.Var("isLocalPlayer", &LuaGetter<&M::isLocalPlayer>, &LuaSetter<&M::SetIsLocalPlayer>);
    r.Var("isEnabledXRay", &LuaGetter<&M::isEnabledXRay>, &LuaSetter<&M::SetIsEnabledXRay>);
    // The cast selects the form without arguments.
    r.Function("ApplyGameQuality", &LuaFunctionOf<static_cast<void (M::*)()>(&M::ApplyGameQuality)>);
    r.EndClass();
}
