/*
 * Publishes the process-wide camera manager to Lua scripts as one class. Static functions of the
 * manager are bound as they are, so a script call acts on the shared instance without naming an
 * object. Small adapters ahead of the registration cover an overloaded name, an enum argument, the
 * mode callback and a node whose ownership is shared with the script. Nothing is stored here: the
 * rig, the nodes and the callback stay in the manager.
 */
#include "camera/BrixFramework_BrixCameraManagerWrap.h"

#include "camera/BaseControllerNode.h"
#include "camera/BrixCameraManager.h"
#include "camera/CameraGroup.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaDelegate.h"
#include "engine/script/LuaRegistrar.h"

namespace {

using BrixFramework::BrixCameraManager;

// The manager overloads SetCameraGroup, so its bare name would be ambiguous as a template
// argument. This adapter settles on the path version; the overload taking a loaded rig is not
// offered to scripts.
void SetCameraGroupPath(const std::string& path) {
    BrixCameraManager::SetCameraGroup(path);
}
// Scripts pass the node type as a plain integer and the cast does not check it. The manager
// answers a type outside 1-5 with 0, which cannot be mistaken for a node because keys start at 1.
int AddControllerNode(const std::string& path, int nodeType) {
    return BrixCameraManager::AddControllerNode(
        path, static_cast<BrixFramework::CameraControllerNodeType>(nodeType));
}
// The manager has one callback slot, so a second registration replaces the first and an empty
// function clears it.
void SetModeChangeCallBack(std::function<void(int, int)> changeCB) {
    BrixCameraManager::SetModeChangeCallBack(std::move(changeCB));
}
// The node's class has no script surface: scripts hold it as an object of their own.
std::shared_ptr<BrixFramework::BaseControllerNode> GetCurNode() {
    // Shared ownership keeps the node alive while a script holds it, even after the manager drops
    // it. The default key starts at 0, so there is no node to return until a default has been set.
    return BrixCameraManager::SharedNode(BrixCameraManager::DefaultNode());
}

} // namespace

void BrixFramework_BrixCameraManagerWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    using M = BrixCameraManager;
    r.BeginClass<BrixCameraManager>("BrixCameraManager");
    // An object made this way is separate from the shared instance, which the static functions
    // keep using.
    r.Function("New", &LuaNew<BrixCameraManager, LuaCtor<>>);
    r.Function("GetRoot", &LuaFunctionOf<&M::GetRoot>);
    r.Function("Init", &LuaFunctionOf<&M::Init>);
    r.Function("SetCameraGroup", &LuaFunctionOf<&SetCameraGroupPath>);
    r.Function("AddControllerNode", &LuaFunctionOf<&AddControllerNode>);
    r.Function("DelControllerNode", &LuaFunctionOf<&M::DelControllerNode>);
    r.Function("GetCurCamera", &LuaFunctionOf<&M::GetCurCamera>);
    r.Function("GetScreenPos", &LuaFunctionOf<&M::GetScreenPos>);
    r.Function("WorldPonintToCamera", &LuaFunctionOf<&M::WorldPonintToCamera>);
    r.Function("GetMainCamera", &LuaFunctionOf<&M::GetMainCamera>);
    r.Function("GetCurCameraGroupTransform", &LuaFunctionOf<&M::GetCurCameraGroupTransform>);
    r.Function("SetDefaultNode", &LuaFunctionOf<&M::SetDefaultNode>);
    r.Function("DeactiveAllUnusedNode", &LuaFunctionOf<&M::DeactiveAllUnusedNode>);
    r.Function("SetTarget", &LuaFunctionOf<&M::SetTarget>);
    r.Function("ForceSetTargetCameraNode", &LuaFunctionOf<&M::ForceSetTargetCameraNode>);
    r.Function("StartChasePlayerBack", &LuaFunctionOf<&M::StartChasePlayerBack>);
    r.Function("StopChasePlayerBack", &LuaFunctionOf<&M::StopChasePlayerBack>);
    r.Function("SetMonitorEvent", &LuaFunctionOf<&M::SetMonitorEvent>);
    r.Function("LimitHorizAngel", &LuaFunctionOf<&M::LimitHorizAngel>);
    r.Function("DisableOpera", &LuaFunctionOf<&M::DisableOpera>);
    r.Function("RegEvent", &LuaFunctionOf<&M::RegEvent>);
    r.Function("UnRegEvent", &LuaFunctionOf<&M::UnRegEvent>);
    r.Function("SetControlNodePosition", &LuaFunctionOf<&M::SetControlNodePosition>);
    r.Function("GetControlNodeTransform", &LuaFunctionOf<&M::GetControlNodeTransform>);
    r.Function("SwitchToNode", &LuaFunctionOf<&M::SwitchToNode>);
    r.Function("SetModeChangeCallBack", &LuaFunctionOf<&SetModeChangeCallBack>);
    r.Function("ScreenShake", &LuaFunctionOf<&M::ScreenShake>);
    r.Function("ReleaseScreenShake", &LuaFunctionOf<&M::ReleaseScreenShake>);
    r.Function("SaveLastRotation", &LuaFunctionOf<&M::SaveLastRotation>);
    r.Function("SetCameraRotation", &LuaFunctionOf<&M::SetCameraRotation>);
    r.Function("SetTargetCameraRotation", &LuaFunctionOf<&M::SetTargetCameraRotation>);
    r.Function("SetBattleCenter", &LuaFunctionOf<&M::SetBattleCenter>);
    r.Function("SetNowPlayer", &LuaFunctionOf<&M::SetNowPlayer>);
    // Has to precede the MainCamera track calls, which do nothing without a track node. A script
    // adds a node of type TrackController, passes the returned key here, and can then run tracks.
    r.Function("SetTrackNode", &LuaFunctionOf<&M::SetTrackNode>);
    r.Function("GetCurNode", &LuaFunctionOf<&GetCurNode>);
    r.Function("MainCameraRunTrack", &LuaFunctionOf<&M::MainCameraRunTrack>);
    r.Function("MainCameraLoadTrack", &LuaFunctionOf<&M::MainCameraLoadTrack>);
    r.Function("MainCameraRunTrackWithFreeView", &LuaFunctionOf<&M::MainCameraRunTrackWithFreeView>);
    r.Function("MainCameraPlayTrackIfNot", &LuaFunctionOf<&M::MainCameraPlayTrackIfNot>);
    r.Function("MainCameraStopTrack", &LuaFunctionOf<&M::MainCameraStopTrack>);
    r.Function("MainCameraPreviewTrackInit", &LuaFunctionOf<&M::MainCameraPreviewTrackInit>);
    r.Function("MainCameraPreviewTrackSet", &LuaFunctionOf<&M::MainCameraPreviewTrackSet>);
    r.Function("MainCameraPreviewTrackWarp", &LuaFunctionOf<&M::MainCameraPreviewTrackWarp>);
    r.Function("MainCameraPreviewTrackClear", &LuaFunctionOf<&M::MainCameraPreviewTrackClear>);
    r.Function("SetPlayerRelativePosToTrack", &LuaFunctionOf<&M::SetPlayerRelativePosToTrack>);
    r.Function("ApplySceneCameraWithPivot", &LuaFunctionOf<&M::ApplySceneCameraWithPivot>);
    r.Function("SetClipPlane", &LuaFunctionOf<&M::SetClipPlane>);
    r.Function("UseOcclusion", &LuaFunctionOf<&M::UseOcclusion>);
    r.Function("AllowHDR", &LuaFunctionOf<&M::AllowHDR>);
    r.Function("AllowMSAA", &LuaFunctionOf<&M::AllowMSAA>);
    r.Function("SetAudioListener", &LuaFunctionOf<&M::SetAudioListener>);
    r.Function("SetCamerainCullLayers", &LuaFunctionOf<&M::SetCamerainCullLayers>);
    // Needs an animator node to have been added already, and comes before PlayCameraAnimator,
    // which plays a state on that node.
    r.Function("InitCameraAnimatorPath", &LuaFunctionOf<&M::InitCameraAnimatorPath>);
    r.Function("PlayCameraAnimator", &LuaFunctionOf<&M::PlayCameraAnimator>);
    // Unlike the other functions bound here, this is a non-static member and needs an object to be
    // called on; the camera it returns is the same as GetMainCamera's.
    r.Function("GetDefaultCamera", &LuaFunctionOf<&M::GetDefaultCamera>);
    r.Var("Instance", &LuaGetter<&M::SharedInstance>, nullptr);
    // Has no setter; scripts change the rig by path through SetCameraGroup.
    r.Var("CameraGrp", &LuaGetter<&M::CameraGrp>, nullptr);
    // Assigning only stores the key: no node is looked up and the camera does not switch.
    r.Var("defaultNode", &LuaGetter<&M::DefaultNode>, &LuaSetter<&M::SetDefaultNodeKey>);
    // Assigning does the same as calling SetNowPlayer, since both write the one player reference.
    r.Var("offlinePlayer", &LuaGetter<&M::OfflinePlayer>, &LuaSetter<&M::SetNowPlayer>);
    r.EndClass();
}
