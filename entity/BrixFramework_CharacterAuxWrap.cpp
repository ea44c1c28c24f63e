/*
 * Publishes CharacterAux to scripts as a class derived from Behaviour. Register opens the class on
 * the registrar, adds its entries one by one and closes it; each entry pairs a script name with a
 * binding that templates build at compile time from a member pointer. Argument and return types
 * therefore come from the C++ declarations, and a changed signature changes what scripts must
 * pass. The code keeps no state of its own.
 */
#include "entity/BrixFramework_CharacterAuxWrap.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaNewComponent.h"
#include "engine/script/LuaRegistrar.h"
#include "entity/CharacterAux.h"

void BrixFramework_CharacterAuxWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using C = BrixFramework::CharacterAux;
    // The second template argument names the base class, and the entries below belong to this
    // class until EndClass.
    r.BeginClass<C, Behaviour>("CharacterAux");
    // CharacterAux is a Behaviour, so its instances come from the component factory and not from a
    // bare constructor call.
    r.Function("New", &Engine::LuaFactories<&Engine::LuaNewComponent<C>>);
    r.Function("Init", &LuaFunctionOf<&C::Init>);
    r.Function("InitNav", &LuaFunctionOf<&C::InitNav>);
    r.Function("PostInitNavMesh", &LuaFunctionOf<&C::PostInitNavMesh>);
    r.Function("SetAudioListener", &LuaFunctionOf<&C::SetAudioListener>);
    r.Function("SetModel", &LuaFunctionOf<&C::SetModel>);
    r.Function("GetMoveDistance", &LuaFunctionOf<&C::GetMoveDistance>);
    r.Function("StartRecordMoveDistance", &LuaFunctionOf<&C::StartRecordMoveDistance>);
    r.Function("StopRecordMoveDistance", &LuaFunctionOf<&C::StopRecordMoveDistance>);
    r.Function("SetMoveAsync", &LuaFunctionOf<&C::SetMoveAsync>);
    r.Function("SetMoveStuckStop", &LuaFunctionOf<&C::SetMoveStuckStop>);
    r.Function("SetStopDetectTolerance", &LuaFunctionOf<&C::SetStopDetectTolerance>);
    r.Function("IsPosReachable", &LuaFunctionOf<&C::IsPosReachable>);
    r.Function("IsMoving", &LuaFunctionOf<&C::IsMoving>);
    r.Function("GetPathDest", &LuaFunctionOf<&C::GetPathDest>);
    r.Function("MoveToPos", &LuaFunctionOf<&C::MoveToPos>);
    r.Function("GetCloseToPos", &LuaFunctionOf<&C::GetCloseToPos>);
    r.Function("SimpleMoveToPos", &LuaFunctionOf<&C::SimpleMoveToPos>);
    r.Function("ClearMoveCallback", &LuaFunctionOf<&C::ClearMoveCallback>);
    r.Function("GetFitPosAroundHole", &LuaFunctionOf<&C::GetFitPosAroundHole>);
    r.Function("WarpToNearestValidLocation", &LuaFunctionOf<&C::WarpToNearestValidLocation>);
    r.Function("PlayAnim", &LuaFunctionOf<&C::PlayAnim>);
    // The same member pointer serves reading and writing, so a script's assignment reaches
    // MoveCheckInterval directly, with no setter method that could check the value or react to it.
    r.Var("MoveCheckInterval", &LuaGetter<&C::MoveCheckInterval>, &LuaSetter<&C::MoveCheckInterval>);
    r.Function("TurnToDir", &LuaFunctionOf<&C::TurnToDir>);
    r.Function("TurnToPos", &LuaFunctionOf<&C::TurnToPos>);
    r.Function("RunToTarget", &LuaFunctionOf<&C::RunToTarget>);
    r.Function("RunToPosition", &LuaFunctionOf<&C::RunToPosition>);
    r.Function("OffsetBySelf", &LuaFunctionOf<&C::OffsetBySelf>);
    r.Function("WanderToPosition", &LuaFunctionOf<&C::WanderToPosition>);
    r.Function("FaceTo", &LuaFunctionOf<&C::FaceTo>);
    // Scripts look the function up by this string, not by the C++ name, so renaming the member
    // leaves them working while editing the string breaks callers.
    r.Function("FactToTarget", &LuaFunctionOf<&C::FactToTarget>);
    r.Function("ComeBack", &LuaFunctionOf<&C::ComeBack>);
    r.Function("OffsetInSkill", &LuaFunctionOf<&C::OffsetInSkill>);
    r.Function("PauseOn", &LuaFunctionOf<&C::PauseOn>);
    r.Function("PauseOff", &LuaFunctionOf<&C::PauseOff>);
    r.Function("ScreenShake", &LuaFunctionOf<&C::ScreenShake>);
    r.Function("PlayCamera", &LuaFunctionOf<&C::PlayCamera>);
    // Two overloads share one script name. Each cast picks one signature, since the bare name of
    // an overloaded method does not say which is meant; the forms differ in the first argument, an
    // int or a string, and both take a float second.
    r.Function("PlayAnimatorByDuration",
               &LuaOverloads<static_cast<void (C::*)(int, float)>(&C::PlayAnimatorByDuration),
                             static_cast<void (C::*)(std::string_view, float)>(&C::PlayAnimatorByDuration)>);
    r.Function("PlayAnimator", &LuaFunctionOf<&C::PlayAnimator>);
    r.Function("PlayAnimatorByCondition", &LuaFunctionOf<&C::PlayAnimatorByCondition>);
    r.Function("SetFloatParameter", &LuaFunctionOf<&C::SetFloatParameter>);
    r.Function("GetFloatParameter", &LuaFunctionOf<&C::GetFloatParameter>);
    r.Function("SetBoolParameter", &LuaFunctionOf<&C::SetBoolParameter>);
    r.Function("GetBoolParameter", &LuaFunctionOf<&C::GetBoolParameter>);
    r.Function("SetIntParameter", &LuaFunctionOf<&C::SetIntParameter>);
    r.Function("GetIntParameter", &LuaFunctionOf<&C::GetIntParameter>);
    r.Function("HasParam", &LuaFunctionOf<&C::HasParam>);
    r.Function("SetFootStep", &LuaFunctionOf<&C::SetFootStep>);
    r.Function("HideModel", &LuaFunctionOf<&C::HideModel>);
    r.Function("ReshowModel", &LuaFunctionOf<&C::ReshowModel>);
    r.Function("AddMaterial", &LuaFunctionOf<&C::AddMaterial>);
    r.Function("RecoverMaterials", &LuaFunctionOf<&C::RecoverMaterials>);
    r.Function("AddTimeLine", &LuaFunctionOf<&C::AddTimeLine>);
    r.Function("SetTimeLineScale", &LuaFunctionOf<&C::SetTimeLineScale>);
    r.EndClass();
}
