#include "CameraFixture.h"
#include "camera/AnimatorControllerNode.h"
#include "camera/TargetFollower.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/RuntimeAnimatorController.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::AnimatorControllerNode;
using Engine::Vector3;

// An animator node whose clip "move" (0.5 s) ends with "OnAnimOver", beside a default free node.
class AnimatorNodeTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        Manager::Init("Cameras/Rig.prefab");
        free = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
        Manager::SetDefaultNode(free);
        Manager::SwitchToNode(0, free);
        key = Manager::AddControllerNode("Cameras/Anim.prefab", NodeType::AnimatorTargetController);
        node = static_cast<AnimatorControllerNode*>(Manager::GetNode(key));
    }

    int free = 0;
    int key = 0;
    AnimatorControllerNode* node = nullptr;
};

TEST_F(AnimatorNodeTest, ClipsEndOnTheirEventAndSwitchBackOrCallBack) {
    EXPECT_EQ(node->nodeGo->Name(), "CameraGo");
    // Without a controller nothing plays, yet the manager switches to the node.
    Manager::PlayCameraAnimator("Move", nullptr, nullptr);
    EXPECT_EQ(Manager::GetActiveNode(), node);
    Manager::SwitchToNode(0, free);

    Manager::InitCameraAnimatorPath("Cameras/Move.controller");
    Engine::RuntimeAnimatorController* controller = node->Anim()->GetRuntimeAnimatorController();
    ASSERT_NE(controller, nullptr);
    const auto& events = controller->AnimationClips()[0]->Events();
    ASSERT_EQ(events.size(), 1u) << "the clip's own events are cleared";
    EXPECT_EQ(events[0].functionName, "OnAnimOver");
    EXPECT_FLOAT_EQ(events[0].time, 0.5f);
    Manager::InitCameraAnimatorPath("Cameras/Move.controller");
    EXPECT_EQ(controller->AnimationClips()[0]->Events().size(), 1u) << "the same path twice loads once";

    // No callback: the clip end switches back to the default node.
    Engine::Transform& trigger = Engine::GameObject::Create("Trigger").GetTransform();
    trigger.SetPosition({3, 0, 0});
    Manager::PlayCameraAnimator("Move", &trigger, nullptr);
    EXPECT_EQ(Manager::GetActiveNode(), node);
    EXPECT_TRUE(node->Follower()->IsEnabled());
    trigger.SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(node->Follower()->GetTransform().Position(), (Vector3{5, 0, 2})) << "2 ahead of the trigger";
    Frames(20);
    EXPECT_EQ(Manager::GetActiveNode(), Manager::GetNode(free));
    EXPECT_FALSE(node->Follower()->IsEnabled());

    // A callback replaces the switch; one that chains the next run keeps that run's callback.
    int calls = 0;
    Manager::PlayCameraAnimator("Move", nullptr, [&] {
        ++calls;
        if (calls == 1) {
            Manager::PlayCameraAnimator("Move", nullptr, [&] { calls += 10; });
        }
    });
    EXPECT_FALSE(node->Follower()->IsEnabled()) << "no trigger: the follower is off";
    Frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Manager::GetActiveNode(), node);
    Frames(20);
    EXPECT_EQ(calls, 11);

    // Leaving the node first drops the callback: the clip end neither calls it nor switches.
    Manager::PlayCameraAnimator("Move", nullptr, [&] { calls += 100; });
    Manager::SwitchToNode(0, free);
    Frames(20);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(Manager::GetActiveNode(), Manager::GetNode(free));
    // The sweep never hides the animator node's object.
    Manager::DeactiveAllUnusedNode();
    EXPECT_TRUE(node->nodeGo->ActiveSelf());
}

} // namespace
