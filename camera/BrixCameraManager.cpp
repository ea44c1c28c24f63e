/*
 * Keeps the camera nodes under integer keys and moves one camera rig between them. SwitchToNode
 * deactivates the old node, activates the new one and hangs the rig under the new node's root.
 * Many other calls look up a node and pass the request on, doing nothing when it is absent or of
 * the wrong kind. Init creates the root, the rig and the battle centre, and nodes must be added
 * before they can be switched to. The animator and track nodes in use are remembered separately,
 * so clip and track calls need no key.
 */
#include "camera/BrixCameraManager.h"

#include "camera/AnimatorControllerNode.h"
#include "camera/CameraGroup.h"
#include "camera/FaceControllerNode.h"
#include "camera/FreeControllerNode.h"
#include "camera/FreeView.h"
#include "camera/TargetControllerNode.h"
#include "camera/TrackControllerNode.h"
#include "engine/core/LayerMask.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/CameraList.h"
#include "foundation/loaders/LoaderFactory.h"
#include "foundation/loaders/LoaderObject.h"
#include "foundation/settings/GameConst.h"
#include "render/postfx/PostProcessingBehaviour.h"
#include "ui/UIModule.h"

namespace BrixFramework {

namespace {

// Maps a kind to its node class. None gives null, which AddControllerNode turns into key 0.
std::shared_ptr<BaseControllerNode> MakeNode(const std::string& path, int key,
                                             CameraControllerNodeType type) {
    switch (type) {
    case CameraControllerNodeType::TargetController:
        return std::make_shared<TargetControllerNode>(path, key);
    case CameraControllerNodeType::FaceTargetController:
        return std::make_shared<FaceControllerNode>(path, key);
    case CameraControllerNodeType::FreeTargetController:
        return std::make_shared<FreeControllerNode>(path, key);
    case CameraControllerNodeType::AnimatorTargetController:
        return std::make_shared<AnimatorControllerNode>(path, key);
    case CameraControllerNodeType::TrackController:
        return std::make_shared<TrackControllerNode>(path, key);
    case CameraControllerNodeType::None:
        break;
    }
    return nullptr;
}

} // namespace

// The instance is built on first use and lives until the program ends. Reset clears its fields
// rather than replacing it.
std::shared_ptr<BrixCameraManager> BrixCameraManager::SharedInstance() {
    static const auto inst = std::make_shared<BrixCameraManager>();
    return inst;
}

Engine::Transform* BrixCameraManager::Root() {
    BrixCameraManager& m = Instance();
    // The root is made on demand, so the first call after Reset creates a new one.
    if (m.root.Get() == nullptr) {
        m.root = &Engine::GameObject::Create("CameraRoot").GetTransform();
    }
    return m.root.Get();
}

void BrixCameraManager::Init(const std::string& cameraGroupPath) {
    Root();
    SetCameraGroup(cameraGroupPath);
    Instance().battleCenter = &Engine::GameObject::Create("TrackCameraBattleCenter").GetTransform();
}

// Destroys the old rig before loading the new one, so a failed load leaves no rig in its place.
// The clone only receives a CameraGroup component here; cameraGroup itself is set by the overload
// that takes a pointer.
void BrixCameraManager::SetCameraGroup(const std::string& cameraGroupPath) {
    if (CameraGroup* old = CameraGrp()) {
        old->DestroyRig();
    }
    Quern::LoaderFactory::LoadObject(cameraGroupPath, Quern::LoaderMode::Sync,
                                     [](bool isOk, Quern::LoaderBase& loader) {
                                         auto* objectLoader = dynamic_cast<Quern::LoaderObject*>(&loader);
                                         if (!isOk || objectLoader == nullptr) {
                                             return;
                                         }
                                         if (Engine::GameObject* clone = objectLoader->GetClone()) {
                                             clone->GetOrAddComponent<CameraGroup>();
                                         }
                                     });
}

Engine::Camera* BrixCameraManager::GetMainCamera() {
    return Engine::CameraList::RigMain();
}

PostProcessing::PostProcessingBehaviour* BrixCameraManager::ensurePostFX(bool hintEnable) {
    return PostProcessing::PostProcessingBehaviour::EnsureOn(GetMainCamera(), hintEnable);
}

CameraGroup* BrixCameraManager::CameraGrp() {
    return cameraGroup.Get();
}

void BrixCameraManager::SetCameraGroup(CameraGroup* group) {
    cameraGroup = group;
    // The rig's main camera is published together with the group, and a null group clears it.
    // GetMainCamera reads from the same list, so the two must change together.
    Engine::CameraList::SetRigMain(group != nullptr ? group->mainCamera.Get() : nullptr);
}

// Gives the rig's parent, which is the node root it hangs under, and not the rig's own transform.
// The result is null without a rig or when the rig is at the top level.
Engine::Transform* BrixCameraManager::GetCurCameraGroupTransform() {
    CameraGroup* group = CameraGrp();
    return group != nullptr ? group->GetTransform().Parent() : nullptr;
}

// Returns the new node's key, or 0 when the kind has no class. A template that fails to load still
// yields a key, because the node is stored without an object.
int BrixCameraManager::AddControllerNode(const std::string& templatePath, CameraControllerNodeType nodeType) {
    BrixCameraManager& m = Instance();
    const int key = m.controllerNodeIndex;
    std::shared_ptr<BaseControllerNode> node = MakeNode(templatePath, key, nodeType);
    // Leaving here does not advance the index, so the next node gets the key that was not used.
    if (node == nullptr) {
        return 0;
    }
    node->Load(nodeType);
    if (nodeType == CameraControllerNodeType::TargetController) {
        node->SetTarget(Root(), true);
    } else if (nodeType == CameraControllerNodeType::AnimatorTargetController) {
        // The animator node added last serves the animator calls. Track nodes are not picked up
        // this way and have to be chosen with SetTrackNode.
        m.curAnimatorNode = node;
    }
    m.controllerNodeDict[key] = std::move(node);
    ++m.controllerNodeIndex;
    return key;
}

void BrixCameraManager::DelControllerNode(int index) {
    BrixCameraManager& m = Instance();
    auto it = m.controllerNodeDict.find(index);
    if (it == m.controllerNodeDict.end()) {
        return;
    }
    // The rig would go down with the node that carries it: move it to the top level first.
    CameraGroup* group = CameraGrp();
    Engine::Transform* carrier = GetCurCameraGroupTransform();
    // Only a rig that hangs inside this node is moved; one carried by another node stays where it
    // is.
    if (group != nullptr && carrier != nullptr && it->second->Holds(*carrier)) {
        group->GetTransform().SetParent(nullptr, true);
    }
    it->second->OnDestroy();
    m.controllerNodeDict.erase(it);
}

void BrixCameraManager::SetDefaultNode(int index) {
    // An unknown key keeps the earlier default.
    if (BaseControllerNode* node = GetNode(index)) {
        Instance().defaultNode = index;
        node->OnSetDefault();
    }
}

BaseControllerNode* BrixCameraManager::GetNode(int index) {
    auto& dict = Instance().controllerNodeDict;
    auto it = dict.find(index);
    return it != dict.end() ? it->second.get() : nullptr;
}

TargetControllerNode* BrixCameraManager::TargetNode(int index) {
    BaseControllerNode* node = GetNode(index);
    // The type check is what makes the cast valid: MakeNode chooses the class from the same kind
    // that Load stores in nodeType.
    return node != nullptr && node->nodeType == CameraControllerNodeType::TargetController
               ? static_cast<TargetControllerNode*>(node)
               : nullptr;
}

void BrixCameraManager::DeactiveAllUnusedNode() {
    BrixCameraManager& m = Instance();
    for (auto& [key, node] : m.controllerNodeDict) {
        // With no active node, every node in the dictionary is told to switch off. This does not
        // go through deactive, and a kind may override SetNodeActive to stay on.
        if (node != m.curActiveNode) {
            node->SetNodeActive(false);
        }
    }
}

// Does nothing without a rig, for an unknown key or when the node is already active. Otherwise the
// order matters: the callback runs first, then the old node is deactivated, the new one becomes
// current and is activated, and the rig moves last.
void BrixCameraManager::SwitchToNode(float translationTime, int index) {
    BrixCameraManager& m = Instance();
    CameraGroup* group = CameraGrp();
    if (group == nullptr) {
        return;
    }
    index = Resolve(index);
    auto it = m.controllerNodeDict.find(index);
    if (it == m.controllerNodeDict.end()) {
        return;
    }
    // The local shared pointers keep both nodes alive through the switch, even if the callback
    // removes one from the dictionary.
    std::shared_ptr<BaseControllerNode> node = it->second;
    // Read before anything changes, so the new node learns where the camera is coming from.
    Engine::Transform* preNodeTransform = GetCurCameraGroupTransform();
    std::shared_ptr<BaseControllerNode> preNode = m.curActiveNode;
    if (node == preNode) {
        return;
    }
    if (preNode != nullptr) {
        if (m.modeChangeCB) {
            // Calling a copy lets the callback replace or clear modeChangeCB while it runs. It
            // receives the old key and the new one, so going from node 1 to node 3 calls cb(1, 3).
            // The very first switch has no old node and makes no call.
            ModeChangeCallback cb = m.modeChangeCB;
            cb(preNode->key, index);
        }
        preNode->deactive();
    }
    m.curActiveNode = node;
    // Between two target nodes the new one gets the old node itself as well as its transform,
    // through TargetNodeSwitch in place of active.
    if (preNode != nullptr && preNode->nodeType == CameraControllerNodeType::TargetController &&
        node->nodeType == CameraControllerNodeType::TargetController) {
        static_cast<TargetControllerNode&>(*node).TargetNodeSwitch(
            static_cast<TargetControllerNode&>(*preNode), preNodeTransform, translationTime);
    } else {
        node->active(preNodeTransform, translationTime);
    }
    Engine::Transform& rig = group->GetTransform();
    rig.SetParent(node->GetRoot(), true);
    // Clearing the local pose after the parent change puts the rig exactly on the node's root,
    // whatever offset the change left.
    rig.SetLocalPosition(Engine::Vector3::Zero());
    rig.SetLocalRotation(Engine::Quaternion::Identity());
}

Engine::Transform* BrixCameraManager::GetControlNodeTransform(int nodeIndex) {
    BaseControllerNode* node = GetNode(nodeIndex);
    return node != nullptr ? node->GetNodeTransform() : nullptr;
}

void BrixCameraManager::SetTarget(Engine::GameObject* go, bool immidiate, int nodeIndex) {
    if (BaseControllerNode* node = GetNode(Resolve(nodeIndex))) {
        // A null object is passed on as a null transform rather than ignored, so the node can
        // react to losing its target.
        node->SetTarget(go != nullptr ? &go->GetTransform() : nullptr, immidiate);
    }
}

void BrixCameraManager::ForceSetTargetCameraNode(Engine::Transform* cameraTransform,
                                                 Engine::Transform* lookTransform, int nodeIndex) {
    if (TargetControllerNode* node = TargetNode(nodeIndex)) {
        node->ForceSetConfig(cameraTransform, lookTransform);
    }
}

void BrixCameraManager::SaveLastRotation() {
    if (BaseControllerNode* node = GetCurNode()) {
        // The base version is empty, so a kind that does not override it ignores the call.
        node->SaveCameraState();
    }
}

void BrixCameraManager::SetCameraRotation(int type, float duration, float x, float y, float z,
                                          float distance) {
    if (BaseControllerNode* node = GetCurNode()) {
        node->SetCameraRotation(type, duration, x, y, z, distance);
    }
}

void BrixCameraManager::SetTargetCameraRotation(int nodeIndex, int type, float duration, float x, float y,
                                                float z, float distance) {
    if (TargetControllerNode* node = TargetNode(Resolve(nodeIndex))) {
        node->SetCameraRotation(type, duration, x, y, z, distance);
    }
}

void BrixCameraManager::StartChasePlayerBack(int nodeIndex) {
    if (TargetControllerNode* node = TargetNode(Resolve(nodeIndex))) {
        node->StartChasePlayerBack();
    }
}

void BrixCameraManager::StopChasePlayerBack(int nodeIndex) {
    if (TargetControllerNode* node = TargetNode(Resolve(nodeIndex))) {
        node->StopChasePlayerBack();
    }
}

void BrixCameraManager::SetMonitorEvent(int nodeIndex, std::function<void(float, int)> cb, float monitorMin,
                                        float monitorMax) {
    if (TargetControllerNode* node = TargetNode(Resolve(nodeIndex))) {
        node->SetMonitorEvent(std::move(cb), monitorMin, monitorMax);
    }
}

// Acts on the default node, even while another one is active. A limit above 0 turns the limit on;
// zero and negative values turn it off.
void BrixCameraManager::LimitHorizAngel(int limit, float minAngel, float maxAngel) {
    if (TargetControllerNode* node = TargetNode(Instance().defaultNode)) {
        node->SetHorizAngelLimit(limit > 0, minAngel, maxAngel);
    }
}

void BrixCameraManager::DisableOpera(int disable) {
    if (TargetControllerNode* node = TargetNode(Instance().defaultNode)) {
        node->DisableOpera(disable > 0);
    }
}

// Goes to the active node, not the default one, and is dropped while a node of another kind is
// active.
void BrixCameraManager::RegEvent(int fingerIndex) {
    BaseControllerNode* node = Instance().curActiveNode.get();
    if (node != nullptr && node->nodeType == CameraControllerNodeType::TargetController) {
        static_cast<TargetControllerNode*>(node)->RegEvent(fingerIndex);
    }
}

void BrixCameraManager::UnRegEvent() {
    BaseControllerNode* node = Instance().curActiveNode.get();
    if (node != nullptr && node->nodeType == CameraControllerNodeType::TargetController) {
        static_cast<TargetControllerNode*>(node)->UnregEvent();
    }
}

void BrixCameraManager::SetControlNodePosition(Engine::Vector3 cameraPosition, int nodeIndex) {
    BaseControllerNode* node = GetNode(nodeIndex);
    // Other kinds are filtered out here, before the virtual call.
    if (node != nullptr && node->nodeType == CameraControllerNodeType::FaceTargetController) {
        node->SetCameraPosition(cameraPosition);
    }
}

void BrixCameraManager::SetBattleCenter(Engine::Vector3 position, Engine::Quaternion rotation) {
    if (Engine::Transform* center = BattleCenter()) {
        center->SetPosition(position);
        center->SetRotation(rotation);
    }
}

void BrixCameraManager::SetClipPlane(float nearClipPlane, float farClipPlane) {
    if (Engine::Camera* cam = GetMainCamera()) {
        cam->farClipPlane = farClipPlane;
        cam->nearClipPlane = nearClipPlane;
    }
}

void BrixCameraManager::UseOcclusion(int b) {
    if (Engine::Camera* cam = GetMainCamera()) {
        // Any value other than 0 turns this on, so -1 does too, unlike the flags that test for a
        // value above 0.
        cam->useOcclusionCulling = b != 0;
    }
}

void BrixCameraManager::AllowHDR(int b) {
    if (Engine::Camera* cam = GetMainCamera()) {
        cam->allowHDR = b != 0;
    }
}

void BrixCameraManager::AllowMSAA(int b) {
    if (Engine::Camera* cam = GetMainCamera()) {
        cam->allowMSAA = b != 0;
    }
}

// False means either that there is no rig or that the rig itself returned false.
bool BrixCameraManager::SetAudioListener(bool enable) {
    CameraGroup* rig = CameraGrp();
    return rig != nullptr && rig->SetAudioListener(enable);
}

// Each argument has three meanings: above 0 shows the layer, below 0 hides it and 0 leaves it as
// it is. The arguments (1, -1, 0) set the player bit, clear the effect bit and keep the NPC bit.
void BrixCameraManager::SetCamerainCullLayers(int playerLayer, int effectLayer, int npcLayer) {
    Engine::Camera* cam = GetMainCamera();
    if (cam == nullptr) {
        return;
    }
    using LuaEngine::GameConst;
    int add = 0;
    int remove = 0;
    const std::pair<int, int> args[] = {{playerLayer, GameConst::PlayerLayer},
                                        {effectLayer, GameConst::EffectLayer},
                                        {npcLayer, GameConst::NPCLayer}};
    for (auto [arg, layer] : args) {
        if (arg > 0) {
            add |= Engine::LayerMask::Bit(layer);
        } else if (arg < 0) {
            remove |= Engine::LayerMask::Bit(layer);
        }
    }
    // Layers not named keep their bits. With mask 0011, add 0100 and remove 0001 the result is
    // 0110.
    cam->cullingMask = (cam->cullingMask | add) & ~remove;
}

Engine::Vector3 BrixCameraManager::GetScreenPos(Engine::Vector3 pos) {
    Engine::Camera* cam = GetMainCamera();
    // Without a camera the result is zero, which a caller cannot tell from a point that really
    // maps there.
    return cam != nullptr ? cam->WorldToScreenPoint(pos) : Engine::Vector3::Zero();
}

// Turns a world position seen by the main camera into the matching world position for the 2D
// camera. Viewport coordinates link the two because they are relative to each camera's view and
// not tied to its projection.
Engine::Vector3 BrixCameraManager::WorldPonintToCamera(Engine::Vector3 pos) {
    Engine::Camera* cam = GetMainCamera();
    Engine::Camera* ui = Quern::UI::UIModule::Get2DCamera();
    if (cam == nullptr || ui == nullptr) {
        return Engine::Vector3::Zero();
    }
    return ui->ViewportToWorldPoint(cam->WorldToViewportPoint(pos));
}

// Takes over the pose of a camera placed in the active scene. The first one tagged MainCamera is
// switched off, and its transform and the pivot go to the default node.
void BrixCameraManager::ApplySceneCameraWithPivot(Engine::Transform* pivot) {
    Engine::Camera* found = nullptr;
    for (Engine::GameObject* rootGo : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        for (Engine::Camera* cam : rootGo->GetComponentsInChildren<Engine::Camera>()) {
            if (cam->GetGameObject().CompareTag("MainCamera")) {
                found = cam;
                break;
            }
        }
        // The inner break leaves only the loop over one root's cameras, so the outer loop needs
        // its own exit.
        if (found != nullptr) {
            break;
        }
    }
    // The search can also find the rig's own camera, which must not be switched off.
    if (found == nullptr || found == GetMainCamera()) {
        return;
    }
    found->GetGameObject().SetActive(false);
    ForceSetTargetCameraNode(&found->GetTransform(), pivot, Instance().defaultNode);
}

void BrixCameraManager::InitCameraAnimatorPath(const std::string& animPath) {
    // AddControllerNode stores only animator nodes in curAnimatorNode, which the cast relies on.
    if (auto* node = static_cast<AnimatorControllerNode*>(Instance().curAnimatorNode.get())) {
        node->initAnimatorController(animPath);
    }
}

// The path is used as the name of the animator state. The state is started before the switch, and
// if the node is already active the switch returns early while the new state plays on.
void BrixCameraManager::PlayCameraAnimator(const std::string& path, Engine::Transform* trigger,
                                           std::function<void()> endCallback) {
    std::shared_ptr<BaseControllerNode> node = Instance().curAnimatorNode;
    if (node == nullptr) {
        return;
    }
    static_cast<AnimatorControllerNode&>(*node).playCameraAnimator(path, std::move(endCallback), trigger);
    SwitchToNode(0, node->key);
}

void BrixCameraManager::OnCameraAnimatorOver() {
    if (auto* node = static_cast<AnimatorControllerNode*>(Instance().curAnimatorNode.get())) {
        // OnAnimOver calls back or switches only while the node is active.
        node->OnAnimOver();
    }
}

void BrixCameraManager::SetTrackNode(int index) {
    BrixCameraManager& m = Instance();
    auto it = m.controllerNodeDict.find(index);
    // An unknown key or a node of another kind keeps the earlier choice. TrackNode relies on this
    // check for its cast.
    if (it != m.controllerNodeDict.end() &&
        it->second->nodeType == CameraControllerNodeType::TrackController) {
        m.curTrackNode = it->second;
    }
}

TrackControllerNode* BrixCameraManager::TrackNode() {
    return static_cast<TrackControllerNode*>(Instance().curTrackNode.get());
}

void BrixCameraManager::MainCameraRunTrack(const std::string& trackPath,
                                           std::function<void()> endCallbackAction,
                                           Engine::Transform* trigger, bool editorMode) {
    std::shared_ptr<BaseControllerNode> node = Instance().curTrackNode;
    if (node == nullptr) {
        return;
    }
    // True when the track node already carries the camera, as when one track follows another. It
    // has to be worked out before SwitchToNode, which makes the node current.
    const bool keepPos = Instance().curActiveNode == node && node->nodeGo.Get() != nullptr;
    static_cast<TrackControllerNode&>(*node).prepareTrackSpline(trackPath, std::move(endCallbackAction),
                                                                trigger, editorMode, true, true, keepPos);
    SwitchToNode(0, node->key);
}

// Unlike MainCameraRunTrack, this leaves autoPlay and reTarget to the caller and passes false for
// keepPos.
void BrixCameraManager::MainCameraLoadTrack(const std::string& trackPath,
                                            std::function<void()> endCallbackAction,
                                            Engine::Transform* trigger, bool editorMode, bool autoPlay,
                                            bool reTarget) {
    std::shared_ptr<BaseControllerNode> node = Instance().curTrackNode;
    if (node == nullptr) {
        return;
    }
    static_cast<TrackControllerNode&>(*node).prepareTrackSpline(
        trackPath, std::move(endCallbackAction), trigger, editorMode, autoPlay, reTarget, false);
    SwitchToNode(0, node->key);
}

// Runs a track with a FreeView on the track node's relative object. The view is enabled either by
// the track's end callback or right after the track has been started.
void BrixCameraManager::MainCameraRunTrackWithFreeView(const std::string& trackPath,
                                                       Engine::Transform* trigger, bool atTrackEnd) {
    TrackControllerNode* node = TrackNode();
    Engine::GameObject* frame = node != nullptr ? node->relativeGo.Get() : nullptr;
    if (frame == nullptr) {
        return;
    }
    Engine::Ref<FreeView> view = &frame->GetOrAddComponent<FreeView>();
    if (atTrackEnd) {
        MainCameraRunTrack(
            trackPath,
            [view] {
                // The lambda holds a Ref and looks the view up again, because the component may be
                // gone by the time the track ends.
                if (FreeView* v = view.Get()) {
                    v->SetEnabled(true);
                }
            },
            trigger, false);
    } else {
        MainCameraRunTrack(trackPath, nullptr, trigger, false);
        view->SetEnabled(true);
    }
}

void BrixCameraManager::MainCameraPlayTrackIfNot() {
    if (TrackControllerNode* node = TrackNode()) {
        node->playTrackSplineIfNot();
    }
}

void BrixCameraManager::MainCameraStopTrack(float stopTime) {
    BrixCameraManager& m = Instance();
    // A track node that is not carrying the camera is left alone. Otherwise its track is destroyed
    // first, and stopTime becomes the translation time of the switch to the default node.
    if (m.curTrackNode != nullptr && m.curTrackNode == m.curActiveNode) {
        TrackNode()->DestroyTrack();
        SwitchToNode(stopTime, m.defaultNode);
    }
}

void BrixCameraManager::MainCameraPreviewTrackInit(const std::string& trackPath, Engine::Transform* trigger,
                                                   float initTF) {
    std::shared_ptr<BaseControllerNode> node = Instance().curTrackNode;
    if (node == nullptr) {
        return;
    }
    // The switch comes first here, so the node is already active when PreviewTrackInit runs.
    SwitchToNode(0, node->key);
    static_cast<TrackControllerNode&>(*node).PreviewTrackInit(trackPath, trigger, initTF);
}

void BrixCameraManager::MainCameraPreviewTrackSet(float tf) {
    if (TrackControllerNode* node = TrackNode()) {
        node->PreviewTrackSet(tf);
    }
}

void BrixCameraManager::MainCameraPreviewTrackWarp(float deltaTF) {
    if (TrackControllerNode* node = TrackNode()) {
        node->PreviewTrackWarp(deltaTF);
    }
}

void BrixCameraManager::MainCameraPreviewTrackClear() {
    // Ends the preview like a normal track, with a translation time of 0.
    MainCameraStopTrack(0);
}

void BrixCameraManager::SetPlayerRelativePosToTrack() {
    TrackControllerNode* node = TrackNode();
    Engine::GameObject* player = OfflinePlayer();
    if (node != nullptr && player != nullptr) {
        node->SetRelativeGoPos(&player->GetTransform());
    }
}

// Returns the manager to its starting state by dropping references; it does not call OnDestroy on
// the nodes.
void BrixCameraManager::Reset() {
    BrixCameraManager& m = Instance();
    m.controllerNodeDict.clear();
    m.curActiveNode.reset();
    m.curAnimatorNode.reset();
    m.curTrackNode.reset();
    m.modeChangeCB = nullptr;
    // Keys restart at 1 because 0 is the failure result of AddControllerNode. A default of 0
    // therefore names no node.
    m.controllerNodeIndex = 1;
    m.defaultNode = 0;
    m.root = nullptr;
    m.battleCenter = nullptr;
    m.offlinePlayer = nullptr;
    cameraGroup = nullptr;
}

} // namespace BrixFramework

namespace {

// Initialising this constant registers Reset during static initialisation, so no other code has to
// call a setup function.
const bool resetRegistered = Engine::ResetRegistry::Add("BrixFramework::BrixCameraManager",
                                                        [] { BrixFramework::BrixCameraManager::Reset(); });

} // namespace
