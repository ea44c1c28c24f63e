#include "CameraFixture.h"
#include "camera/CameraController.h"
#include "camera/TargetControllerNode.h"

#include <gtest/gtest.h>

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Varlow::CameraController;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A target node from its template (follow speed 3) following a player at the origin; frames are 1/30 s.
class FollowCameraTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        key = Manager::AddControllerNode("Cameras/Target.prefab", NodeType::TargetController);
        node = static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(key));
        follow = node->Follow();
        ASSERT_NE(follow, nullptr);
        player = &Engine::GameObject::Create("Player");
    }

    Engine::Transform& Cam() const { return follow->GetTransform(); }

    int key = 0;
    BrixFramework::TargetControllerNode* node = nullptr;
    CameraController* follow = nullptr;
    Engine::GameObject* player = nullptr;
};

TEST_F(FollowCameraTest, LagsByTheTargetStepMinusFollowSpeedTimesDt) {
    // A new target node follows the camera root until it is given a target.
    EXPECT_TRUE(follow->initDone);
    EXPECT_EQ(follow->target.Get(), Manager::Root());
    Manager::SetTarget(player, true, key);
    EXPECT_EQ(follow->target.Get(), &player->GetTransform());
    Frames(1);
    ExpectNear(Cam().Position(), {0, 0, -5});
    // Each frame starts from the last target position, so a fast target never pulls ahead by more than
    // one step minus what the camera may catch up in that frame.
    for (int i = 0; i < 5; ++i) {
        player->GetTransform().SetPosition(player->GetTransform().Position() + Vector3{1, 0, 0});
        Frames(1);
        const float lag = player->GetTransform().Position().x - Cam().Position().x;
        EXPECT_NEAR(lag, 1 - 3.0f / 30, 1e-4) << "frame " << i;
    }
    // A slow step is taken in full.
    player->GetTransform().SetPosition({0.5f, 0, 0});
    follow->SetTarget(&player->GetTransform());
    Frames(1);
    player->GetTransform().SetPosition({0.55f, 0, 0});
    Frames(1);
    ExpectNear(Cam().Position(), {0.55f, 0, -5});
}

TEST_F(FollowCameraTest, ZoomsAtThreeUnitsASecond) {
    follow->SetTarget(nullptr);
    follow->desiredDistance = 7;
    follow->SetTarget(&player->GetTransform());
    EXPECT_FLOAT_EQ(follow->Distance(), 7);
    follow->desiredDistance = 10;
    Frames(15);
    EXPECT_NEAR(follow->Distance(), 8.5f, 1e-4);
    Frames(15);
    EXPECT_NEAR(follow->Distance(), 10, 1e-4);
    Frames(5);
    EXPECT_FLOAT_EQ(follow->Distance(), 10);
    follow->desiredDistance = 9;
    Frames(5);
    EXPECT_NEAR(follow->Distance(), 9.5f, 1e-4);
}

TEST_F(FollowCameraTest, StateChangesByType) {
    follow->SetTarget(&player->GetTransform());
    // Before any save, type 0 goes to the identity at the starting distance.
    follow->SetCameraState(0, 0, 1, 2, 3, 9);
    ExpectNear(Cam().Position(), {0, 0, -5});
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), Quaternion::Identity()), 0, 1e-2);

    // Type 1 at once: pitch 30, yaw 90 at the desired distance (looking along +x and down).
    Manager::SetDefaultNode(key);
    Manager::SetCameraRotation(1, 0, 30, 90, 0, 0);
    const Quaternion q = Quaternion::Euler(30, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), q), 0, 1e-2);
    ExpectNear(Cam().Position(), {-5 * std::cos(0.5235988f), 5 * std::sin(0.5235988f), 0});
    Manager::SaveLastRotation();

    // Type 2 looks along the given direction; a zero direction is the identity.
    follow->SetCameraState(2, 0, 0, 0, 1, 6);
    ExpectNear(Cam().Position(), {0, 0, -6});
    follow->SetCameraState(2, 0, 0, 0, 0, 0);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), Quaternion::Identity()), 0, 1e-2);
    follow->SetCameraState(2, 0, 1, 0, 0, 0);
    ExpectNear(Cam().Forward(), {1, 0, 0});

    // Type 0 returns to the saved state whatever the other arguments; an unknown type keeps the last one.
    follow->SetCameraState(0, 0, 80, 80, 80, 80);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), q), 0, 1e-2);
    EXPECT_FLOAT_EQ(follow->desiredDistance, 5) << "the distance desired at the save";
    follow->SetCameraState(7, 0, 0, 0, 0, 0);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), q), 0, 1e-2);

    // With a duration the change blends over it, then the follow holds the destination.
    follow->SetCameraState(1, 2, 0, 0, 0, 4);
    Frames(30);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), q), Quaternion::Angle(q, Quaternion::Identity()) / 2, 2);
    Frames(40);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), Quaternion::Identity()), 0, 1e-2);
    ExpectNear(Cam().Position(), {0, 0, -4});
}

TEST_F(FollowCameraTest, ChaseStartsAtTheGivenPoseAndEndsOnTheFollowPose) {
    follow->SetTarget(&player->GetTransform());
    Frames(1);
    Engine::Transform& start = Engine::GameObject::Create("Start").GetTransform();
    start.SetPosition({10, 4, 0});
    start.SetRotation(Quaternion::Euler(0, -90, 0));
    follow->ChaseToCamera(start, 1);
    ExpectNear(Cam().Position(), {10, 4, 0});
    Frames(1);
    ExpectNear(Cam().Position(), {10, 4, 0}, 1e-3f);
    Frames(31);
    ExpectNear(Cam().Position(), {0, 0, -5}, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Cam().Rotation(), Quaternion::Identity()), 0, 1e-2);
}

TEST_F(FollowCameraTest, TargetToTargetSwitchLooksAtTheMovingPivot) {
    Manager::Init("Cameras/Rig.prefab");
    follow->SetTarget(&player->GetTransform());
    Manager::SwitchToNode(0, key);
    Frames(1);
    const int second = Manager::AddControllerNode("Cameras/Target.prefab", NodeType::TargetController);
    auto* other = static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(second))->Follow();
    Engine::Transform& npc = Engine::GameObject::Create("Npc").GetTransform();
    npc.SetPosition({20, 0, 0});
    other->SetTarget(&npc);
    Frames(1);
    Manager::SwitchToNode(1, second);
    ExpectNear(other->GetTransform().Position(), {0, 0, -5}, 1e-3f);
    // Both cameras face +z, so the pivot slides from the player to the NPC with the camera 5 behind it.
    for (int k = 1; k <= 30; ++k) {
        Frames(1);
        const float t = (k - 1) / 30.0f;
        ExpectNear(other->GetTransform().Position(), {20 * t, 0, -5}, 1e-3f);
        ExpectNear(other->GetTransform().Forward(), {0, 0, 1}, 1e-3f);
    }
    Frames(2);
    ExpectNear(other->GetTransform().Position(), {20, 0, -5}, 1e-3f);
    EXPECT_EQ(Rig().Parent(), &other->GetTransform());
    ExpectNear(Rig().Position(), {20, 0, -5}, 1e-3f);
}

} // namespace
