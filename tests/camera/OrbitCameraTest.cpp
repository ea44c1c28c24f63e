#include "CameraFixture.h"
#include "camera/CameraController.h"
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
#include "engine/anim/Animator.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "kits/touch/TouchGestures.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using TouchKit::Gesture::Gesture;
using TouchKit::Gesture::TouchGestures;
using Varlow::ChaseState;
using Varlow::FreeForm;

float Yaw(const Engine::Transform& t) {
    return t.EulerAngles().y;
}

float AngleToUp(const Engine::Transform& t) {
    return std::acos(std::clamp(t.Forward().y, -1.0f, 1.0f)) * 57.29578f;
}

// An orbit node following a player at the origin, on a 1280 x 720 screen; frames are 1/30 s.
class OrbitCameraTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        key = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
        node = static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(key));
        orbit = node->Orbit();
        ASSERT_NE(orbit, nullptr);
        player = &Engine::GameObject::Create("Player");
        node->SetTarget(&player->GetTransform(), true);
        Frames(1);
    }

    static std::shared_ptr<Gesture> Swipe(int finger, float dx, float dy) {
        auto g = std::make_shared<Gesture>();
        g->fingerIndex = finger;
        g->touchCount = 1;
        g->deltaPosition = {dx, dy};
        return g;
    }
    static std::shared_ptr<Gesture> Pinch(float delta) {
        auto g = std::make_shared<Gesture>();
        g->fingerIndex = -1;
        g->touchCount = 2;
        g->deltaPinch = delta;
        return g;
    }
    Engine::Transform& Cam() const { return orbit->GetTransform(); }
    Varlow::CameraController& Follow() const { return *node->Follow(); }

    int key = 0;
    BrixFramework::TargetControllerNode* node = nullptr;
    FreeForm* orbit = nullptr;
    Engine::GameObject* player = nullptr;
};

TEST_F(OrbitCameraTest, SwipesTurnYawByScreenWidthAndPitchWithinItsLimits) {
    // The orbit finger is taken only while the node is active.
    Manager::Init("Cameras/Rig.prefab");
    Manager::RegEvent(3);
    EXPECT_EQ(orbit->fingerIndex, -1);
    Manager::SwitchToNode(0, key);
    Manager::RegEvent(3);
    EXPECT_EQ(orbit->fingerIndex, 3);
    EXPECT_TRUE(TouchGestures::AlwaysSendSwipe());

    TouchGestures::Swipe().Invoke(Swipe(4, 320, 0)); // another finger
    EXPECT_NEAR(Yaw(Cam()), 0, 1e-3);
    struct Case {
        float dx, dy, yaw, angle;
    };
    const Case cases[] = {
        {320, 0, 90, 135},   // a quarter of the width; pitch goes to its lower limit from level
        {640, 0, 270, 135},  // half the width
        {1280, 0, 270, 135}, // the full width is a full turn
        {0, -80, 270, 145},  // a ninth of the height down is 10 degrees
        {0, -80, 270, 150},  // clamped at MaxAngel
        {0, 720, 270, 135},  // 90 degrees up, clamped at MinAngel
    };
    for (const Case& c : cases) {
        TouchGestures::Swipe().Invoke(Swipe(3, c.dx, c.dy));
        EXPECT_NEAR(std::fmod(Yaw(Cam()) + 360, 360), c.yaw, 1e-2) << c.dx << " " << c.dy;
        EXPECT_NEAR(orbit->CurAngel, c.angle, 1e-3) << c.dx << " " << c.dy;
        EXPECT_NEAR(AngleToUp(Cam()), c.angle, 1e-2) << c.dx << " " << c.dy;
        // The camera keeps its distance from the pivot while it turns.
        EXPECT_NEAR(Vector3::Distance(Cam().Position(), player->GetTransform().Position()),
                    Follow().Distance(), 1e-3);
    }
    Manager::UnRegEvent();
    EXPECT_EQ(orbit->fingerIndex, -1);
    EXPECT_FALSE(TouchGestures::AlwaysSendSwipe());
    EXPECT_EQ(TouchGestures::Swipe().Count(), 0);
}

TEST_F(OrbitCameraTest, PitchStepsRepeatOnLaterCorrections) {
    orbit->RegEvent(0);
    TouchGestures::Swipe().Invoke(Swipe(0, 0, 0));
    TouchGestures::Swipe().Invoke(Swipe(0, 0, -40)); // 5 degrees down
    EXPECT_NEAR(orbit->CurAngel, 140, 1e-3);
    // The pending step is not cleared: each correction applies it again up to the limit.
    orbit->AutoCorrectCamera();
    EXPECT_NEAR(orbit->CurAngel, 145, 1e-3);
    orbit->AutoCorrectCamera();
    orbit->AutoCorrectCamera();
    EXPECT_NEAR(orbit->CurAngel, 150, 1e-3);
}

TEST_F(OrbitCameraTest, YawLimitsStopAtTheNearerEndAroundTheCircle) {
    struct Case {
        float minA, maxA, startYaw, x, yaw;
    };
    const Case cases[] = {
        {30, 120, 90, 80, 120}, // would reach 170
        {30, 120, 90, 260, 30}, // would reach 350: nearer to 30 around the circle
        {30, 120, 90, -10, 80}, // inside
        {30, 120, 90, -70, 30}, // would reach 20
        {300, 60, 0, 100, 60},  // wrapped band 300..60: 100 is nearer 60
        {300, 60, 0, 250, 300}, // 250 is nearer 300
        {300, 60, 0, -30, 330}, // inside the wrapped band
        {300, 60, 0, 180, 180}, // equally far from both ends: left where it lands
    };
    for (const Case& c : cases) {
        Manager::SetDefaultNode(key);
        Manager::LimitHorizAngel(1, c.minA, c.maxA);
        Cam().SetRotation(Quaternion::Euler(0, c.startYaw, 0));
        orbit->x = c.x;
        orbit->deltaAngle = 0;
        orbit->AutoCorrectCamera();
        EXPECT_NEAR(std::fmod(Yaw(Cam()) + 360, 360), c.yaw, 1e-2)
            << c.minA << ".." << c.maxA << " from " << c.startYaw << " by " << c.x;
    }
}

TEST_F(OrbitCameraTest, PinchesZoomInPinchModeWhileTheTargetIsIdle) {
    std::vector<std::pair<float, int>> calls;
    Manager::SetDefaultNode(key);
    Manager::SetMonitorEvent(
        0, [&](float d, int kind) { calls.emplace_back(d, kind); }, 14, 18);
    Follow().desiredDistance = 13;
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->CurDistance, 13);
    orbit->RegEvent(-1); // nearer than 14 now: the near callback is armed

    TouchGestures::PinchOut().Invoke(Pinch(100)); // 100 x 0.003 x 3 = 0.9 nearer
    EXPECT_NEAR(Follow().desiredDistance, 12.1f, 1e-4);
    TouchGestures::PinchOut().Invoke(Pinch(1000));
    EXPECT_FLOAT_EQ(Follow().desiredDistance, 12) << "clamped at MinDistance";
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::make_pair(12.0f, 0));

    TouchGestures::PinchIn().Invoke(Pinch(10000));
    EXPECT_FLOAT_EQ(Follow().desiredDistance, 20) << "clamped at MaxDistance";
    TouchGestures::PinchOut().Invoke(Pinch(100));
    EXPECT_EQ(calls.size(), 2u) << "a pinch-in disarms the near callback";
    // Farther than 18: the far callback every frame.
    Frames(3);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].second, 1);
    EXPECT_NEAR(calls[4].first, 19.1f, 1e-4);

    // An orbit finger, a switched-off zoom or a target that is not idle keep the distance.
    const float before = Follow().desiredDistance;
    orbit->RegEvent(2);
    TouchGestures::PinchIn().Invoke(Pinch(100));
    orbit->RegEvent(-1);
    orbit->EnableDistance = false;
    TouchGestures::PinchIn().Invoke(Pinch(100));
    orbit->EnableDistance = true;
    player->AddComponent<Engine::Animator>();
    TouchGestures::PinchIn().Invoke(Pinch(100));
    EXPECT_FLOAT_EQ(Follow().desiredDistance, before);
}

TEST_F(OrbitCameraTest, DesktopPathsUseTheGamepadStickTheWheelAndTheCursorLock) {
    using Engine::Cursor;
    using Engine::Input;
    Manager::Init("Cameras/Rig.prefab");
    Manager::SwitchToNode(0, key);
    Manager::RegEvent(3);
    EXPECT_EQ(orbit->rightAxisXName, "Right_4");
    EXPECT_EQ(orbit->rightAxisYName, "Right_5");
    orbit->controllerEnabled = true;
    orbit->lockMouseCursor = true;
    TouchGestures::Swipe().Invoke(Swipe(3, 0, 0)); // brings the pitch to its lower limit
    ASSERT_NEAR(orbit->CurAngel, 135, 1e-3);
    Input::InjectAxis("Right_4", 30);
    Input::InjectAxis("Right_5", 10);
    Frames(1);
    // A swipe without a delta takes the stick: 30 x 1 of yaw, 10 x 0.7 of pitch, not negated.
    float yaw = Yaw(Cam());
    TouchGestures::Swipe().Invoke(Swipe(3, 0, 0));
    EXPECT_NEAR(std::fmod(Yaw(Cam()) - yaw + 360, 360), 30, 1e-2);
    EXPECT_NEAR(orbit->CurAngel, 142, 1e-3);
    EXPECT_EQ(Cursor::lockState, Engine::CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
    // A swipe of its own ignores the stick; another mode releases the cursor.
    yaw = Yaw(Cam());
    TouchGestures::Swipe().Invoke(Swipe(3, 320, 0));
    EXPECT_NEAR(std::fmod(Yaw(Cam()) - yaw + 360, 360), 90, 1e-2);
    orbit->cameraMode = 2;
    orbit->controllerEnabled = false;
    TouchGestures::Swipe().Invoke(Swipe(3, 320, 0));
    EXPECT_EQ(Cursor::lockState, Engine::CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);

    // Wheel notches: up is nearer, down farther, by the follow camera's zoom step, within the range.
    struct Notch {
        float scroll, distance;
    };
    Follow().desiredDistance = 15;
    for (const Notch n : {Notch{1, 12}, Notch{1, 12}, Notch{-2, 15}, Notch{-1, 18}, Notch{0, 18}}) {
        Input::InjectScroll({0, n.scroll});
        Frames(1);
        EXPECT_FLOAT_EQ(Follow().desiredDistance, n.distance) << n.scroll;
    }
    orbit->EnableDistance = false;
    Input::InjectScroll({0, 1});
    Frames(1);
    EXPECT_FLOAT_EQ(Follow().desiredDistance, 18);
}

TEST_F(OrbitCameraTest, ChaseThresholdsFollowTheSchedule) {
    orbit->startAutoChaseTarget();
    EXPECT_EQ(orbit->GetChaseState(), ChaseState::Stop) << "the chase-back is off";
    orbit->ChaseTargetBack = true;
    orbit->startAutoChaseTarget();
    ASSERT_EQ(orbit->GetChaseState(), ChaseState::Detecting);
    struct Step {
        int frames;
        float threshold;
    };
    const Step steps[] = {{1, 100}, {29, 100}, {45, 60}, {30, 45}, {75, 30}};
    float seconds = 0;
    for (const Step& s : steps) {
        Frames(s.frames);
        seconds += s.frames / 30.0f;
        EXPECT_FLOAT_EQ(orbit->ChaseThreshold(), s.threshold) << seconds << " s";
    }
    // A swipe pauses the chase for 3 seconds.
    orbit->RegEvent(0);
    TouchGestures::Swipe().Invoke(Swipe(0, 0, 0));
    EXPECT_FLOAT_EQ(orbit->ChaseThreshold(), 360);
    Frames(89);
    EXPECT_FLOAT_EQ(orbit->ChaseThreshold(), 360);
    Frames(2);
    EXPECT_LT(orbit->ChaseThreshold(), 360);
    // Empty lists skip their phase; a missing threshold reads 30.
    orbit->chaseDelayFirstTime.clear();
    orbit->chaseDelaySubsequent = {0};
    orbit->chaseThresholdSubsequent.clear();
    EXPECT_FLOAT_EQ(orbit->ChaseThreshold(), 30);
    orbit->chaseDelaySubsequent.clear();
    EXPECT_FLOAT_EQ(orbit->ChaseThreshold(), 30);
}

TEST_F(OrbitCameraTest, ChaseSwingsBehindATargetWalkingSteadily) {
    orbit->ChaseTargetBack = true;
    Manager::SetDefaultNode(key);
    Manager::StartChasePlayerBack(0);
    player->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        player->GetTransform().SetPosition(player->GetTransform().Position() + Vector3{0.1f, 0, 0});
        Frames(1);
        moved = moved || orbit->GetChaseState() == ChaseState::CameraMoving;
    }
    EXPECT_TRUE(moved);
    EXPECT_NEAR(std::fmod(Yaw(Cam()) + 360, 360), 90, 5);
    EXPECT_FLOAT_EQ(orbit->speedChaseCamera, 0) << "braked to a stop without turning back";
    Manager::StopChasePlayerBack(0);
    EXPECT_EQ(orbit->GetChaseState(), ChaseState::Stop);

    // A target that turns or stands still never starts a chase.
    Cam().SetRotation(Quaternion::Euler(0, 0, 0));
    Follow().desiredRotation = Cam().Rotation();
    Manager::StartChasePlayerBack(0);
    for (int i = 0; i < 300; ++i) {
        player->GetTransform().SetRotation(Quaternion::Euler(0, 90 + (i / 15 % 2) * 30.0f, 0));
        Frames(1);
        EXPECT_NE(orbit->GetChaseState(), ChaseState::CameraMoving) << i;
    }
}

TEST_F(OrbitCameraTest, TimedSwitchesHoldTheOrbitForTheirTime) {
    Manager::Init("Cameras/Rig.prefab");
    const int second = Manager::AddControllerNode("Cameras/Orbit.prefab", NodeType::TargetController);
    FreeForm* other = static_cast<BrixFramework::TargetControllerNode*>(Manager::GetNode(second))->Orbit();
    const int free = Manager::AddControllerNode("Cameras/Free.prefab", NodeType::FreeTargetController);
    Manager::SwitchToNode(0, key);
    EXPECT_TRUE(orbit->IsEnabled()) << "time 0 leaves the orbit alone";

    // Target to target: held for 2 s, and given back even when it was off before.
    other->SetEnabled(false);
    Manager::SwitchToNode(2, second);
    EXPECT_FALSE(other->IsEnabled());
    Frames(59);
    EXPECT_FALSE(other->IsEnabled());
    Frames(2);
    EXPECT_TRUE(other->IsEnabled());

    // From another kind: an orbit that was off stays off.
    Manager::SwitchToNode(0, free);
    orbit->SetEnabled(false);
    Manager::SwitchToNode(2, key);
    Frames(70);
    EXPECT_FALSE(orbit->IsEnabled());
    Manager::DisableOpera(0);
    EXPECT_FALSE(orbit->IsEnabled()) << "acts on the default node only";
    Manager::SetDefaultNode(key);
    Manager::DisableOpera(0);
    EXPECT_TRUE(orbit->IsEnabled());
    // Leaving the node takes the orbit finger back.
    Manager::RegEvent(1);
    EXPECT_EQ(orbit->fingerIndex, 1);
    Manager::SwitchToNode(0, free);
    EXPECT_EQ(orbit->fingerIndex, -1);
}

} // namespace
