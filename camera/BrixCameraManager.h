#pragma once

#include "camera/CameraControllerNodeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace PostProcessing {
class PostProcessingBehaviour;
}

namespace BrixFramework {

class BaseControllerNode;
class CameraGroup;
class TrackControllerNode;

// The game camera: the loaded rig, the controller nodes keyed 1, 2, 3, ... (never reused), the node root
// "CameraRoot" and the battle centre. A switch hangs the rig under the new node's root at zero local pose.
// One per process (Instance); every operation but GetDefaultCamera acts on it.
class BrixCameraManager {
public:
    using ModeChangeCallback = std::function<void(int oldKey, int newKey)>;

    static BrixCameraManager& Instance() { return *SharedInstance(); }
    static std::shared_ptr<BrixCameraManager> SharedInstance();

    // The transform of "CameraRoot", created on first use.
    static Engine::Transform* Root();
    static Engine::GameObject* GetRoot() { return &Root()->GetGameObject(); }
    static Engine::Transform* BattleCenter() { return Instance().battleCenter.Get(); }
    // Creates the root, loads the rig from `cameraGroupPath`, then a new battle centre.
    static void Init(const std::string& cameraGroupPath);
    // Destroys the loaded rig, then loads a new one from `cameraGroupPath`.
    static void SetCameraGroup(const std::string& cameraGroupPath);

    // The main world camera of the loaded rig; none when no rig is loaded.
    static Engine::Camera* GetMainCamera();
    // The current world camera: the loaded rig's main camera, or none.
    static Engine::Camera* GetCurCamera() { return GetMainCamera(); }
    Engine::Camera* GetDefaultCamera() { return GetMainCamera(); }
    // The loaded rig, or none.
    static CameraGroup* CameraGrp();
    // The main camera's post-processing behaviour, added when missing (hinted when asked); null without a
    // main camera.
    static PostProcessing::PostProcessingBehaviour* ensurePostFX(bool hintEnable);
    // Makes `group` the loaded rig (none unloads it).
    static void SetCameraGroup(CameraGroup* group);
    // The parent of the rig's object: the root of the node that carries it.
    static Engine::Transform* GetCurCameraGroupTransform();

    // A node of `nodeType` from `templatePath`; its key, or 0 for a type outside 1-5.
    static int AddControllerNode(const std::string& templatePath, CameraControllerNodeType nodeType);
    static void DelControllerNode(int index);
    static void SetDefaultNode(int index);
    static int DefaultNode() { return Instance().defaultNode; }
    static void SetDefaultNodeKey(int index) { Instance().defaultNode = index; }
    static Engine::GameObject* OfflinePlayer() { return Instance().offlinePlayer.Get(); }
    static void SetNowPlayer(Engine::GameObject* player) { Instance().offlinePlayer = player; }
    // The node under `index`, or none.
    static BaseControllerNode* GetNode(int index) { return SharedNode(index).get(); }
    static std::shared_ptr<BaseControllerNode> SharedNode(int index);
    // The default node (not the active one), or none.
    static BaseControllerNode* GetCurNode() { return GetNode(Instance().defaultNode); }
    static BaseControllerNode* GetActiveNode() { return Instance().curActiveNode.get(); }
    static void DeactiveAllUnusedNode();
    static void SwitchToNode(float translationTime, int index);
    static void SetModeChangeCallBack(ModeChangeCallback changeCB) {
        Instance().modeChangeCB = std::move(changeCB);
    }
    static Engine::Transform* GetControlNodeTransform(int nodeIndex);

    static void SetTarget(Engine::GameObject* go, bool immidiate, int nodeIndex);
    static void ForceSetTargetCameraNode(Engine::Transform* cameraTransform, Engine::Transform* lookTransform,
                                         int nodeIndex);
    static void SaveLastRotation();
    static void SetCameraRotation(int type, float duration, float x, float y, float z, float distance);
    static void SetTargetCameraRotation(int nodeIndex, int type, float duration, float x, float y, float z,
                                        float distance);
    static void StartChasePlayerBack(int nodeIndex);
    static void StopChasePlayerBack(int nodeIndex);
    static void SetMonitorEvent(int nodeIndex, std::function<void(float, int)> cb, float monitorMin,
                                float monitorMax);
    // Acts on the default node only.
    static void LimitHorizAngel(int limit, float minAngel, float maxAngel);
    static void DisableOpera(int disable);
    // Hand the orbit finger to the active target node, or take it back.
    static void RegEvent(int fingerIndex);
    static void UnRegEvent();
    static void SetControlNodePosition(Engine::Vector3 cameraPosition, int nodeIndex);
    static void SetBattleCenter(Engine::Vector3 position, Engine::Quaternion rotation);

    // Forwarded to the loaded rig; nothing without one.
    static void ScreenShake(const std::string& shakeName);
    static void ReleaseScreenShake();

    static void SetClipPlane(float nearClipPlane, float farClipPlane);
    static void UseOcclusion(int b);
    static void AllowHDR(int b);
    static void AllowMSAA(int b);
    // The rig's SetAudioListener; false without a rig.
    static bool SetAudioListener(bool enable);
    // Each argument adds (> 0) or removes (< 0) the player, effect or NPC layer.
    static void SetCamerainCullLayers(int playerLayer, int effectLayer, int npcLayer);
    // The main camera's screen point of `pos`; zero without a main camera.
    static Engine::Vector3 GetScreenPos(Engine::Vector3 pos);
    // The point of the UI camera's space over the world position `pos`; zero without both cameras.
    static Engine::Vector3 WorldPonintToCamera(Engine::Vector3 pos);
    // The default target node starts from the pose of the active scene's own tagged camera.
    static void ApplySceneCameraWithPivot(Engine::Transform* pivot);

    // The animator node most recently added loads its camera animator controller.
    static void InitCameraAnimatorPath(const std::string& animPath);
    // Plays the state `path` on the animator node, then switches to it.
    static void PlayCameraAnimator(const std::string& path, Engine::Transform* trigger,
                                   std::function<void()> endCallback);
    static void OnCameraAnimatorOver();

    // A node of type TrackController becomes the track node.
    static void SetTrackNode(int index);
    static TrackControllerNode* TrackNode();
    // Tracks, all run by the track node; nothing without one. A run with an end callback leaves the switch
    // back to it; without one the camera returns to the default node over the track's return time.
    static void MainCameraRunTrack(const std::string& trackPath, std::function<void()> endCallbackAction,
                                   Engine::Transform* trigger, bool editorMode);
    static void MainCameraLoadTrack(const std::string& trackPath, std::function<void()> endCallbackAction,
                                    Engine::Transform* trigger, bool editorMode, bool autoPlay,
                                    bool reTarget);
    // Runs the track with a look-around on the track frame, enabled at the track's end or at once.
    static void MainCameraRunTrackWithFreeView(const std::string& trackPath, Engine::Transform* trigger,
                                               bool atTrackEnd);
    static void MainCameraPlayTrackIfNot();
    // Only while the track node is active: drops the track and switches to the default node.
    static void MainCameraStopTrack(float stopTime);
    static void MainCameraPreviewTrackInit(const std::string& trackPath, Engine::Transform* trigger,
                                           float initTF);
    static void MainCameraPreviewTrackSet(float tf);
    static void MainCameraPreviewTrackWarp(float deltaTF);
    static void MainCameraPreviewTrackClear();
    // The track root takes the player's pose.
    static void SetPlayerRelativePosToTrack();

    // Forgets the nodes, the rig and the scene objects (for a fresh start).
    static void Reset();

private:
    // Key 0 becomes the default node.
    static int Resolve(int index) { return index == 0 ? Instance().defaultNode : index; }
    // The node under the key if it is a target node, or none.
    static class TargetControllerNode* TargetNode(int index);

    Engine::Ref<Engine::Transform> root;
    std::map<int, std::shared_ptr<BaseControllerNode>> controllerNodeDict;
    std::shared_ptr<BaseControllerNode> curActiveNode;
    Engine::Ref<Engine::Transform> battleCenter;
    std::shared_ptr<BaseControllerNode> curAnimatorNode;
    std::shared_ptr<BaseControllerNode> curTrackNode;
    ModeChangeCallback modeChangeCB;
    int controllerNodeIndex = 1;
    int defaultNode = 0;
    Engine::Ref<Engine::GameObject> offlinePlayer;
    static inline Engine::Ref<CameraGroup> cameraGroup;
};

} // namespace BrixFramework
