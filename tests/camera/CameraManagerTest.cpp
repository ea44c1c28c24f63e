/*
 * Covers the camera manager from key allocation and node switching to the state of the rig's
 * camera, and CameraSettings on its own. Nodes are addressed by integer keys, with 0 standing for
 * the default node, and a switch reparents the one rig under the chosen node's transform. Manager
 * calls are static, so each test begins by building the state it needs, and several first call in
 * without a rig to pin what happens then. Where a value has to be restored or ignored, the test
 * first sets it to something else, so that doing nothing would fail.
 */
#include "CameraFixture.h"
#include "camera/CameraFieldRegistration.h"
#include "camera/CameraSettings.h"
#include "camera/FaceControllerNode.h"
#include "camera/FreeControllerNode.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PlayerLoop.h"
#include "engine/render/FlareLayer.h"
#include "foundation/settings/GameConst.h"
#include "foundation/settings/GameQualitySettings.h"
#include "kits/constraints/SmoothLookAtConstraint.h"
#include "kits/touch/TouchGestures.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using BrixFramework::BaseControllerNode;
using Engine::Vector3;

// Adds nothing to the fixture, and in particular does not call Init, so the tests without a rig
// remain possible.
class CameraManagerTest : public CameraFixture {};

TEST_F(CameraManagerTest, KeysAreHandedOutOnceAndNeverReused) {
    // Both a type of None and a value outside the enum return 0 and use up no key: the first valid
    // node below still gets 1.
    EXPECT_EQ(Manager::AddControllerNode("Cameras/Free.prefab", NodeType::None), 0);
    EXPECT_EQ(Manager::AddControllerNode("Cameras/Free.prefab", static_cast<NodeType>(6)), 0);
    EXPECT_EQ(Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController), 1);
    EXPECT_EQ(Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController), 2);
    // Deleting key 2 does not free it; the next node gets 3.
    Manager::DelControllerNode(2);
    EXPECT_EQ(Manager::GetNode(2), nullptr);
    // A template that does not load still takes a key, and its node has no object.
    EXPECT_EQ(Manager::AddControllerNode("Cameras/Missing.prefab", NodeType::FreeTargetController), 3);
    // The node exists but has no transform, so callers must check the two separately.
    ASSERT_NE(Manager::GetNode(3), nullptr);
    EXPECT_EQ(Manager::GetControlNodeTransform(3), nullptr);
    // Node clones hang under the camera root.
    Engine::Transform* node1 = Manager::GetControlNodeTransform(1);
    ASSERT_NE(node1, nullptr);
    // The clone is two levels below the root, with one object in between.
    EXPECT_EQ(node1->Parent()->Parent(), Manager::Root());
    EXPECT_EQ(Manager::Root()->GetGameObject().Name(), "CameraRoot");
}

TEST_F(CameraManagerTest, SwitchesCallBackAwayFromActiveNodesAndHangTheRigAtZeroPose) {
    Manager::Init("Cameras/Rig.prefab");
    ASSERT_NE(Manager::CameraGrp(), nullptr);
    ASSERT_NE(Manager::GetMainCamera(), nullptr);
    EXPECT_EQ(Manager::GetMainCamera()->GetGameObject().Name(), "MainCamera");
    ASSERT_NE(Manager::BattleCenter(), nullptr);
    const int a = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
    const int b = Manager::AddControllerNode("Cameras/Face.prefab", NodeType::FaceTargetController);
    Manager::GetControlNodeTransform(a)->SetPosition({1, 2, 3});
    Manager::GetControlNodeTransform(b)->SetPosition({-5, 0, 8});
    // The rig starts away from both nodes, so a switch that kept its world position would be
    // caught.
    Rig().SetPosition({9, 9, 9});

    std::vector<std::pair<int, int>> calls;
    std::vector<bool> oldStillActive;
    // The flag is read inside the callback because the old node is inactive by the time the switch
    // returns. The lookup relies on the old key still having a node.
    Manager::SetModeChangeCallBack([&](int from, int to) {
        calls.emplace_back(from, to);
        oldStillActive.push_back(Manager::GetNode(from)->inActive);
    });

    // Key 0 without a default node does nothing.
    Manager::SwitchToNode(0, 0);
    // With no default set, key 0 resolves to nothing, so neither the active node nor the rig's
    // parent changes.
    EXPECT_EQ(Manager::GetActiveNode(), nullptr);
    EXPECT_EQ(Rig().Parent(), nullptr);

    Manager::SetDefaultNode(a);
    // Key 0 now resolves to the default node, a.
    Manager::SwitchToNode(0, 0);
    EXPECT_TRUE(calls.empty()) << "the first switch is silent";
    EXPECT_EQ(Manager::GetActiveNode(), Manager::GetNode(a));
    EXPECT_EQ(Rig().Parent(), Manager::GetControlNodeTransform(a));
    // The rig takes a zero local pose under its new parent, so its world position becomes the
    // node's (1, 2, 3) and the earlier (9, 9, 9) is lost.
    EXPECT_EQ(Rig().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(Rig().LocalRotation(), Engine::Quaternion::Identity());
    EXPECT_EQ(Manager::GetCurCameraGroupTransform(), Manager::GetControlNodeTransform(a));

    Manager::SwitchToNode(0, a);
    EXPECT_TRUE(calls.empty()) << "the same node again is no switch";

    Manager::SwitchToNode(0, b);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(a, b));
    EXPECT_TRUE(oldStillActive[0]) << "told before the old node is deactivated";
    // Deactivating a node clears its flag; hiding its object is left to the sweep further down.
    EXPECT_FALSE(Manager::GetNode(a)->inActive);
    EXPECT_TRUE(Manager::GetNode(b)->inActive);
    EXPECT_EQ(Rig().Parent(), Manager::GetControlNodeTransform(b));
    EXPECT_EQ(Rig().LocalPosition(), Vector3::Zero());
    // The default node stays the current node while another one carries the rig.
    EXPECT_EQ(Manager::GetCurNode(), Manager::GetNode(a));

    // The sweep hides the object of the inactive node even though it is the default, and spares
    // the one carrying the rig.
    Manager::DeactiveAllUnusedNode();
    EXPECT_FALSE(Manager::GetControlNodeTransform(a)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Manager::GetControlNodeTransform(b)->GetGameObject().ActiveSelf());
    // Switching back has to show the hidden object again, or the rig below it would stay inactive
    // too.
    Manager::SwitchToNode(0, 0);
    EXPECT_EQ(calls.back(), std::make_pair(b, a));
    EXPECT_TRUE(Manager::GetControlNodeTransform(a)->GetGameObject().ActiveSelf());
}

TEST_F(CameraManagerTest, DeletingTheCarryingNodeKeepsTheRig) {
    Manager::Init("Cameras/Rig.prefab");
    const int a = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
    Manager::GetControlNodeTransform(a)->SetPosition({4, 0, 0});
    Manager::SwitchToNode(0, a);
    // Kept for comparison by address: the same camera must survive, not a newly loaded one.
    Engine::Camera* main = Manager::GetMainCamera();
    Manager::DelControllerNode(a);
    // A frame passes so that a deferred destruction of the node's objects would also reach a rig
    // still hanging below them.
    Frames(1);
    EXPECT_EQ(Manager::GetMainCamera(), main);
    // The rig is detached with its world position kept, which is why it stays at (4, 0, 0).
    EXPECT_EQ(Rig().Parent(), nullptr);
    EXPECT_EQ(Rig().Position(), (Vector3{4, 0, 0}));
    // The active node is kept as it was: a switch to a new node still reports the old key.
    const int b = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
    std::vector<std::pair<int, int>> calls;
    // The callback records the keys and nothing more. Key a no longer has a node, so looking it up
    // as the earlier switch test does would give null.
    Manager::SetModeChangeCallBack([&](int from, int to) { calls.emplace_back(from, to); });
    Manager::SwitchToNode(0, b);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(a, b));
}

TEST_F(CameraManagerTest, FaceAndFreeNodesPointAtTheirInnerObjects) {
    const int face = Manager::AddControllerNode("Cameras/Face.prefab", NodeType::FaceTargetController);
    const int bare = Manager::AddControllerNode("Cameras/FaceNoDist.prefab", NodeType::FaceTargetController);
    const int free = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
    // The casts are valid because the node type passed to AddControllerNode decides which class is
    // created.
    auto& faceNode = static_cast<BrixFramework::FaceControllerNode&>(*Manager::GetNode(face));
    auto& bareNode = static_cast<BrixFramework::FaceControllerNode&>(*Manager::GetNode(bare));
    EXPECT_EQ(faceNode.nodeGo->Name(), "DistGo");
    EXPECT_FLOAT_EQ(faceNode.minDist, -4);
    ASSERT_NE(faceNode.LookComp(), nullptr);
    EXPECT_EQ(bareNode.nodeGo->Name(), "RotateGo");
    // FaceNoDist has no DistGo to measure, so the fallback object leaves the distance at 0.
    EXPECT_FLOAT_EQ(bareNode.minDist, 0);

    // Positions reach face nodes only; the free node moves its camera object and its cube together.
    Manager::SetControlNodePosition({1, 2, 3}, face);
    EXPECT_EQ(Manager::GetControlNodeTransform(face)->Position(), (Vector3{1, 2, 3}));
    // The constraint's destination is set along with the transform; otherwise it could pull the
    // camera back to the old place.
    EXPECT_EQ(faceNode.LookComp()->destPosition, (Vector3{1, 2, 3}));
    Manager::SetControlNodePosition({1, 2, 3}, free);
    // The call is ignored for a free node, which stays at the origin and has its own setter.
    EXPECT_EQ(Manager::GetControlNodeTransform(free)->Position(), Vector3::Zero());
    auto& freeNode = static_cast<BrixFramework::FreeControllerNode&>(*Manager::GetNode(free));
    freeNode.SetCameraPosition({7, 0, -2});
    EXPECT_EQ(freeNode.nodeGo->Name(), "CameraParentGo");
    EXPECT_EQ(Manager::GetControlNodeTransform(free)->Position(), (Vector3{7, 0, -2}));
    // The cube is a sibling of the camera object, not its child, so it has to be moved separately.
    EXPECT_EQ(freeNode.cubeGo->GetTransform().Position(), (Vector3{7, 0, -2}));
}

TEST_F(CameraManagerTest, CullLayersAddAndRemoveAndOcclusionRestoresTheTemplateMask) {
    using LuaEngine::GameConst;
    Manager::SetCamerainCullLayers(1, 1, 1); // no rig: nothing
    Manager::Init("Cameras/Rig.prefab");
    Engine::Camera& cam = *Manager::GetMainCamera();
    const int player = 1 << GameConst::PlayerLayer;
    const int effect = 1 << GameConst::EffectLayer;
    const int npc = 1 << GameConst::NPCLayer;
    struct Case {
        int startMask, p, e, n, mask;
    };
    const Case cases[] = {
        {1, 1, 0, -1, 1 | player},
        {1 | npc | effect, 1, 0, -1, 1 | player | effect},
        {-1, -1, -1, 0, ~(player | effect)},
        {0, 0, 0, 0, 0},
    };
    // For each layer 1 adds the bit, -1 removes it and 0 leaves it. In the second case the player
    // bit is added, the effect bit stays and the NPC bit goes; in the third a full mask loses just
    // the player and effect bits.
    for (const Case& c : cases) {
        cam.cullingMask = c.startMask;
        Manager::SetCamerainCullLayers(c.p, c.e, c.n);
        EXPECT_EQ(cam.cullingMask, c.mask) << c.startMask << " " << c.p << c.e << c.n;
    }
    // A layer no name gives (-1) contributes no bit.
    const int savedNpc = GameConst::NPCLayer;
    // The layer number is shared by all tests, so it is put back below. The check in between is an
    // EXPECT, which lets the restore run even when it fails.
    GameConst::NPCLayer = -1;
    cam.cullingMask = 1;
    Manager::SetCamerainCullLayers(0, 0, 1);
    EXPECT_EQ(cam.cullingMask, 1);
    GameConst::NPCLayer = savedNpc;

    BrixFramework::CameraGroup& rig = *Manager::CameraGrp();
    // The mask becomes 1 | player before occlusion starts, so restoring the value found at that
    // moment would differ from restoring the template's 1.
    Manager::SetCamerainCullLayers(1, 0, 0);
    rig.SetSceneOcclusion(true, Engine::Color{0.5f, 0, 0, 1});
    // Occlusion replaces the whole mask: layer 0 disappears and the effect layer appears, although
    // neither was requested just before.
    EXPECT_EQ(cam.cullingMask, player | effect);
    EXPECT_EQ(cam.clearFlags, Engine::CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(cam.backgroundColor.r, 0.5f);
    rig.SetSceneOcclusion(false, Engine::Color{});
    EXPECT_EQ(cam.cullingMask, 1) << "the template's mask, not the one changed in between";
    EXPECT_EQ(cam.clearFlags, Engine::CameraClearFlags::Skybox);
}

TEST_F(CameraManagerTest, ClipPlanesSwitchesAndScreenPoints) {
    // Without a camera the result is the zero vector, not an error.
    EXPECT_EQ(Manager::GetScreenPos({0, 0, 10}), Vector3::Zero());
    Manager::Init("Cameras/Rig.prefab");
    Engine::Camera& cam = *Manager::GetMainCamera();
    Manager::SetClipPlane(0.5f, 300);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 300);
    // The switches take integers: 2 and 1 turn a setting on, 0 turns it off.
    Manager::UseOcclusion(2);
    Manager::AllowHDR(1);
    Manager::AllowMSAA(0);
    EXPECT_TRUE(cam.useOcclusionCulling);
    EXPECT_TRUE(cam.allowHDR);
    EXPECT_FALSE(cam.allowMSAA);
    // The rig stands at the origin looking along +z with a vertical field of view of 60 degrees on
    // 1280 x 720: a point 10 ahead is the screen centre, and 10 tan 30 up is the top edge.
    const Vector3 centre = Manager::GetScreenPos({0, 0, 10});
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    // The third component is the depth along the view direction in world units, not a normalized
    // value.
    EXPECT_NEAR(centre.z, 10, 1e-4);
    const Vector3 top = Manager::GetScreenPos({0, 10 * std::tan(30.0f * 3.14159265f / 180), 10});
    // Screen y grows upward, so the top edge is 720 and not 0.
    EXPECT_NEAR(top.y, 720, 1e-2);
    // Half the view is 5.77 high at this depth, and 16 / 9 of that, about 10.26, reaches the right
    // edge.
    const Vector3 side = Manager::GetScreenPos({10 * std::tan(30.0f * 3.14159265f / 180) * 16 / 9, 0, 10});
    EXPECT_NEAR(side.x, 1280, 1e-2);
    Manager::CameraGrp()->SetFov(40);
    EXPECT_FLOAT_EQ(Manager::CameraGrp()->GetFov(), 40);
}

TEST_F(CameraManagerTest, FlareFollowsTheQualityAndTheListenerSwitchesOnTheShakeObject) {
    EXPECT_FALSE(Manager::SetAudioListener(true)); // no rig
    Manager::Init("Cameras/Rig.prefab");
    BrixFramework::CameraGroup& rig = *Manager::CameraGrp();
    EXPECT_FALSE(rig.CheckEnableFlare());          // no flare layer
    EXPECT_FALSE(Manager::SetAudioListener(true)); // no listener
    auto& flare = Manager::GetMainCamera()->GetGameObject().AddComponent<Engine::FlareLayer>();
    // The order makes the flare go on and off again: it is off at 2, on at 3 and 4, and off at 1.
    // Ending on a low level proves that a drop is followed too.
    for (int level : {2, 3, 4, 1}) {
        GameQualitySettings::SetGameQuality(level);
        EXPECT_EQ(flare.IsEnabled(), level > 2) << level;
    }
    // The listener belongs on the shake object, where the rig looks for it; the main camera's
    // object has none here.
    auto& listener = rig.shakeGo->AddComponent<Engine::AudioListener>();
    // The result says whether a listener was found, not whether it is now on, so switching it off
    // also returns true.
    EXPECT_TRUE(Manager::SetAudioListener(false));
    EXPECT_FALSE(listener.IsEnabled());
    EXPECT_TRUE(rig.SetAudioListener(true));
    EXPECT_TRUE(listener.IsEnabled());
    // A destroyed rig no longer follows the quality.
    Engine::Ref<Engine::FlareLayer> kept(&flare);
    Engine::Object::DestroyImmediate(&rig.GetGameObject());
    // This change of quality would still reach the destroyed rig if its subscription outlived it.
    GameQualitySettings::SetGameQuality(4);
    EXPECT_FALSE(kept);
}

TEST_F(CameraManagerTest, RigSetsUpItsShakesAndGestureCameraAtLoad) {
    using TouchKit::Gesture::TouchGestures;
    Manager::Init("Cameras/Rig.prefab");
    BrixFramework::CameraGroup& rig = *Manager::CameraGrp();
    Engine::Camera* main = Manager::GetMainCamera();
    // The shake animator on the "Cameras" object holds the shake controller from the start.
    auto* shakes = rig.shakeGo->GetComponent<Engine::Animator>();
    ASSERT_NE(shakes, nullptr);
    EXPECT_NE(shakes->GetRuntimeAnimatorController(), nullptr);
    // Tells how the main camera is listed with the gestures, if at all. It compares the pointer
    // without reading through it, so it can still be called after the camera is destroyed.
    const auto registered = [main] {
        for (const auto& pick : TouchGestures::Cameras()) {
            if (pick.camera.Get() == main) {
                return pick.guiCamera ? "ui" : "scene";
            }
        }
        return "absent";
    };
    EXPECT_STREQ(registered(), "scene");
    rig.ScreenShake("Quake");
    // The request takes effect when the animator updates, so a frame has to run before the state
    // is read.
    Engine::PlayerLoop::RunFrame();
    EXPECT_TRUE(shakes->GetCurrentAnimatorStateInfo(0).IsName("Quake"));
    rig.ReleaseScreenShake();
    // Releasing drops the controller but keeps the animator component, so the pointer taken above
    // stays usable.
    EXPECT_EQ(shakes->GetRuntimeAnimatorController(), nullptr);
    rig.ScreenShake("Quake"); // reloads the controller into the same animator
    EXPECT_NE(shakes->GetRuntimeAnimatorController(), nullptr);
    Engine::Object::DestroyImmediate(&rig.GetGameObject());
    // Destroying the rig must also take its camera off the gesture list, which would otherwise
    // keep an entry for a camera that is gone.
    EXPECT_STREQ(registered(), "absent");
}

TEST_F(CameraManagerTest, CameraSettingsCullLayersByName) {
    Engine::GameObject& go = Engine::GameObject::Create("Camera");
    Engine::Camera& cam = go.AddComponent<Engine::Camera>();
    auto& settings = go.AddComponent<BrixFramework::CameraSettings>();
    const int player = LuaEngine::GameConst::PlayerLayer;
    // Fatal, because the number indexes an array below and a missing layer's -1 would turn into a
    // huge index.
    ASSERT_GE(player, 0);
    struct Case {
        std::vector<BrixFramework::LayerCull> culls;
        float player, water;
    };
    const Case cases[] = {
        {{{"Player", 30}, {"Water", 12}, {"Player", 45}}, 45, 12}, // the later entry wins
        {{{"Player", 30}, {"NoSuchLayer", 8}, {"", 9}, {"Water", 0}}, 30, 0},
        {{{"NoSuchLayer", 8}, {"Water", -1}}, 0, 0}, // nothing usable: per-layer culling off
    };
    const int water = Engine::LayerMask::NameToLayer("Water");
    for (const Case& c : cases) {
        // Filled with 99 so that an entry the call skips is visible. Each run must rewrite the
        // whole array, including layers without an entry such as layer 0.
        cam.layerCullDistances.fill(99);
        settings.LayerCulls = c.culls;
        settings.ApplyCullLayerDistance();
        EXPECT_EQ(cam.layerCullDistances[static_cast<size_t>(player)], c.player);
        EXPECT_EQ(cam.layerCullDistances[static_cast<size_t>(water)], c.water);
        EXPECT_EQ(cam.layerCullDistances[0], 0);
    }
    // A template keeps the entries, and the copy applies them when it is enabled.
    BrixFramework::CameraFieldRegistration::Register();
    // The new entry is not applied to this camera, which still holds 0 from the last case. The
    // copy's 30 can therefore only come from the copy applying its own entries.
    settings.LayerCulls = {{"Player", 30}};
    const Engine::Template stored(Engine::Template::Store(go));
    Engine::GameObject& copy = stored.Instantiate();
    EXPECT_EQ(copy.GetComponent<Engine::Camera>()->layerCullDistances[static_cast<size_t>(player)], 30);
    settings.ApplyCullLayerDistance();
    // Reset clears both sides: the stored entry's distance and the value already applied to the
    // camera. The entry itself stays in the list.
    settings.ResetCullDistance();
    EXPECT_EQ(settings.LayerCulls[0].distance, 0);
    EXPECT_EQ(cam.layerCullDistances[static_cast<size_t>(player)], 0);
}

TEST_F(CameraManagerTest, MovieRenderRestoresTheMainCameraState) {
    Manager::Init("Cameras/Rig.prefab");
    BrixFramework::CameraGroup& rig = *Manager::CameraGrp();
    Engine::Camera& cam = *Manager::GetMainCamera();
    // Both starting states are needed: if ending the movie render simply enabled the camera, the
    // run with true would still pass.
    for (bool before : {true, false}) {
        cam.SetEnabled(before);
        rig.EnableMovieCameraRender(true);
        // Starting the movie render remembers the enabled state without changing it.
        EXPECT_EQ(cam.IsEnabled(), before);
        // Flipped in between, so the value at the end must come from what was remembered. With
        // before = true the camera is off here and has to come back on.
        cam.SetEnabled(!before);
        rig.EnableMovieCameraRender(false);
        EXPECT_EQ(cam.IsEnabled(), before);
    }
}

TEST_F(CameraManagerTest, SceneCameraHandsItsPoseToTheDefaultTargetNode) {
    Manager::Init("Cameras/Rig.prefab");
    const int key = Manager::AddControllerNode("Cameras/Target.prefab", NodeType::TargetController);
    Manager::SetDefaultNode(key);
    Engine::Scene& main = Engine::SceneManager::GetActiveScene();
    Engine::Scene& other = Engine::SceneManager::CreateScene("Other", Engine::LoadSceneMode::Additive);
    // New objects go into the active scene. Both cameras carry the same tag, so the scene they
    // belong to is what sets them apart.
    Engine::SceneManager::SetActiveScene(other);
    Engine::GameObject& foreign = Engine::GameObject::Create("Foreign");
    foreign.AddComponent<Engine::Camera>();
    foreign.SetTag("MainCamera");
    Engine::SceneManager::SetActiveScene(main);
    Engine::GameObject& own = Engine::GameObject::Create("SceneCamera");
    own.AddComponent<Engine::Camera>();
    own.SetTag("MainCamera");
    // From 10 up and 10 back, a pitch of 45 degrees looks straight at the origin, where the pivot
    // stands. The pose is thus consistent with a camera aimed at its pivot.
    own.GetTransform().SetPosition({0, 10, -10});
    own.GetTransform().SetRotation(Engine::Quaternion::Euler(45, 0, 0));
    Engine::Transform& pivot = Engine::GameObject::Create("Pivot").GetTransform();

    Manager::ApplySceneCameraWithPivot(&pivot);
    // The camera in the other scene is left alone, while the active scene's own camera is switched
    // off once its pose has been taken over.
    EXPECT_TRUE(foreign.ActiveSelf());
    EXPECT_FALSE(own.ActiveSelf());
    Engine::Transform& cam = *Manager::GetControlNodeTransform(key);
    // Compared with tolerances, since the node may arrive at the same pose through its own
    // calculation.
    EXPECT_NEAR(cam.Position().y, 10, 1e-4);
    EXPECT_NEAR(cam.Position().z, -10, 1e-4);
    EXPECT_NEAR(Engine::Quaternion::Angle(cam.Rotation(), own.GetTransform().Rotation()), 0, 1e-2);
}

} // namespace
