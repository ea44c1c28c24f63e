/*
 * Tests the polled trigger zones that compare the player's x and z with circles and turned boxes.
 * The fixture registers a player and two callbacks that write "+id" and "-id" into one list, so
 * the order of enters and exits can be compared directly. A tick runs only after a large enough
 * move or a new registration, hence each check places the player and steps several frames. Zones
 * registered by scene controllers get negative ids and call their controller instead of the shared
 * callbacks.
 */
#include "world/TriggerSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/GameRoot.h"
#include "support/EngineFixture.h"
#include "world/Box2DTrigger.h"
#include "world/CircleTrigger.h"
#include "world/TriggerController.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using BrixFramework::Box2DTrigger;
using BrixFramework::CircleTrigger;
using BrixFramework::TriggerController;
using BrixFramework::TriggerSystem;

// Records its enter and exit calls.
class RecordingController : public TriggerController {
public:
    void TriggerEnterCallback() override { calls.push_back("enter"); }
    void TriggerExitCallback() override { calls.push_back("exit"); }
    std::vector<std::string> calls;
};

class TriggerSystemTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::GameObject& rootObject = Engine::GameObject::Create("Game");
        // This controller has no collider and takes no automatic id, so the first controller a
        // test makes with one still gets -1.
        Quern::GameRoot::Set(&rootObject.AddComponent<RecordingController>());
        system = TriggerSystem::Instance();
        player = &Engine::GameObject::Create("Player").GetTransform();
        TriggerSystem::SetPlayer(player);
        TriggerSystem::SetCallback([this](int id) { events.push_back("+" + std::to_string(id)); },
                                   [this](int id) { events.push_back("-" + std::to_string(id)); });
    }
    void TearDown() override {
        // Drops the root pointer before the engine teardown that follows.
        Quern::GameRoot::Set(nullptr);
        EngineFixture::TearDown();
    }
    // Places the player and steps frames until a tick has had time to run.
    std::vector<std::string> MoveTo(float x, float z) {
        player->SetPosition({x, 0, z});
        Frames(8);
        // Hands over the events and empties the list, so each call returns only what its own move
        // caused.
        return std::exchange(events, {});
    }
    using Events = std::vector<std::string>;

    TriggerSystem* system = nullptr;
    Engine::Transform* player = nullptr;
    Events events;
};

TEST(TriggerShapes, EdgesAreInsideAndAnglesTurnBy573) {
    const CircleTrigger circle(1, 0, 0, 2);
    EXPECT_TRUE(circle.IsInTrigger(2, 0));
    EXPECT_TRUE(circle.IsInTrigger(0, -2));
    // 1.5² + 1.5² = 4.5, above the squared radius of 4, although each coordinate alone is below 2.
    EXPECT_FALSE(circle.IsInTrigger(1.5f, 1.5f));
    // Width 4 and height 2 give half sizes 2 and 1, so the point (2, 1) tested next is exactly the
    // corner.
    const Box2DTrigger flat(2, 0, 0, 4, 2, 0);
    EXPECT_TRUE(flat.IsInTrigger(2, 1));
    EXPECT_FALSE(flat.IsInTrigger(2.01f, 0));
    const Box2DTrigger turned(3, 10, 10, 4, 2, 90);
    EXPECT_TRUE(turned.IsInTrigger(10, 11.9f)) << "the long side lies along z";
    EXPECT_FALSE(turned.IsInTrigger(11.9f, 10));
    // 90 / 57.3 is about 1.57068, some 0.00012 short of a right angle. The tolerance of 1e-7 is
    // tight enough to fail an exact degree conversion.
    EXPECT_NEAR(turned.cosAngle, std::cos(90 / 57.3f), 1e-7) << "not quite a right angle";
    EXPECT_EQ(circle.GetTriggerType(), TriggerSystem::TRIGGER_TYPE_CIRCLE);
    EXPECT_EQ(flat.GetTriggerType(), TriggerSystem::TRIGGER_TYPE_BOX_2D);
}

TEST_F(TriggerSystemTest, EntersComeBeforeExitsAndRemovalSendsNoExit) {
    TriggerSystem::AddCircleTrigger(1, 0, 0, 5);
    TriggerSystem::AddBox2DTrigger(2, 20, 0, 10, 10, 0);
    TriggerSystem::AddCircleTrigger(1, 100, 100, 1); // taken: ignored
    EXPECT_EQ(MoveTo(1, 0), Events{"+1"});
    // The box spans x from 15 to 25, so this one move enters it and leaves the circle of radius 5
    // in the same tick.
    EXPECT_EQ(MoveTo(16, 0), (Events{"+2", "-1"}));
    TriggerSystem::RemoveTrigger(2);
    EXPECT_EQ(MoveTo(16.5f, 0), Events{}) << "no exit for a removed trigger";
    EXPECT_TRUE(system->TriggeringIds().empty());
    TriggerSystem::AddBox2DTrigger(2, 20, 0, 10, 10, 0);
    EXPECT_EQ(MoveTo(16.5f, 0), Events{"+2"}) << "a new trigger ticks even standing still";
    TriggerSystem::ClearAllTriggers();
    EXPECT_EQ(MoveTo(0, 0), Events{});
    EXPECT_EQ(system->PooledCircles(), 1);
    // Removal puts the box in the pool and adding id 2 again takes it out, so clearing returns one
    // box, not two.
    EXPECT_EQ(system->PooledBoxes(), 1) << "the removed box was handed out again";
}

TEST_F(TriggerSystemTest, TicksWaitForAMoveOfMoreThanTheSquaredDistance) {
    TriggerSystem::AddCircleTrigger(1, 10, 0, 0.1f);
    // This first tick sets the reference position 9.7; the next move is too short to replace it.
    EXPECT_EQ(MoveTo(9.7f, 0), Events{});
    EXPECT_EQ(MoveTo(10, 0), Events{}) << "inside, but 0.3 units: 0.09 is not above 0.1";
    // Distance is measured from the last tick, not the last frame: 0.32² = 0.1024 passes 0.1,
    // while the 0.02 moved just now would not.
    EXPECT_EQ(MoveTo(10.02f, 0), Events{"+1"}) << "0.32 from the last tick";
}

TEST_F(TriggerSystemTest, OnlyTheStoredFunctionsAreCalledAndScriptIdsOfZeroOrBelowNever) {
    TriggerSystem::SetCallback({}, [this](int id) { events.push_back("-" + std::to_string(id)); });
    TriggerSystem::AddCircleTrigger(3, 0, 0, 5);
    TriggerSystem::AddCircleTrigger(0, 0, 0, 5);
    EXPECT_EQ(MoveTo(1, 0), Events{});
    // Both zones are tracked as entered, in order of registration, even though no enter function
    // is stored.
    EXPECT_EQ(system->TriggeringIds(), (std::vector<int>{3, 0}));
    // Both zones are left, but id 0 is not passed to the stored function.
    EXPECT_EQ(MoveTo(50, 0), Events{"-3"});
}

TEST_F(TriggerSystemTest, SceneControllersRegisterTheirColliderUnderAutomaticIdsAndKeepThem) {
    Engine::GameObject& butterfly = Engine::GameObject::Create("Butterfly");
    butterfly.GetTransform().SetPosition({30, 5, 0});
    butterfly.GetTransform().SetEulerAngles({0, 90, 0});
    auto& box = butterfly.AddComponent<Engine::BoxCollider>();
    box.SetSize({8, 1, 2});
    auto& ctrl = butterfly.AddComponent<RecordingController>();
    EXPECT_EQ(ctrl.triggerID, -1);
    EXPECT_FALSE(box.IsEnabled()) << "polled, not physics";
    // At z = 3.5 the player is within the turned half length of 4 but outside the unturned half
    // depth of 1. The stored functions stay silent because the id is negative.
    EXPECT_EQ(MoveTo(30, 3.5f), Events{}) << "turned: 8 along z";
    EXPECT_EQ(ctrl.calls, std::vector<std::string>{"enter"});
    ctrl.SetEnabled(false);
    EXPECT_FALSE(system->HasTrigger(-1));
    ctrl.SetEnabled(true);
    EXPECT_EQ(ctrl.triggerID, -1) << "the id is kept";
    MoveTo(30, 3.6f);
    MoveTo(0, 0);
    // Disabling inside the zone adds no exit; the second enter comes from registering again.
    EXPECT_EQ(ctrl.calls, (std::vector<std::string>{"enter", "enter", "exit"}));

    Engine::GameObject& orb = Engine::GameObject::Create("Orb");
    orb.AddComponent<Engine::SphereCollider>().SetRadius(3);
    EXPECT_EQ(orb.AddComponent<RecordingController>().triggerID, -2);
    system->SetCurAutoID(-100000001);
    // This call itself uses up -1, so the next controller is offered -2, which Orb still holds.
    EXPECT_EQ(system->GetAutoID(), -1) << "past -100000001 the ids start again";
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    other.AddComponent<Engine::SphereCollider>();
    EXPECT_EQ(other.AddComponent<RecordingController>().triggerID, TriggerSystem::INVALID_TRIGGER_ID)
        << "-2 is taken";
}

TEST_F(TriggerSystemTest, TestAidRegistersAHundredRandomShapesInTheirRanges) {
    // A fixed seed makes the shapes, and so the counts below, repeatable.
    Engine::Random::InitState(7);
    TriggerSystem::Test();
    int circles = 0;
    for (int id = 0; id < 100; ++id) {
        const BrixFramework::BaseTrigger* trigger = system->FindTrigger(id);
        ASSERT_NE(trigger, nullptr) << id;
        for (float c : {trigger->center.x, trigger->center.y}) {
            EXPECT_TRUE(c >= -500 && c < 500 && c == static_cast<int>(c)) << id << ": " << c;
        }
        if (const auto* circle = dynamic_cast<const CircleTrigger*>(trigger)) {
            ++circles;
            // Only the square is stored; its root must be a whole number from 1 to 9.
            const float radius = std::sqrt(circle->radiusSquare);
            EXPECT_TRUE(radius >= 1 && radius < 10 && radius == static_cast<int>(radius)) << id;
        } else {
            const auto& box = dynamic_cast<const Box2DTrigger&>(*trigger);
            EXPECT_TRUE(box.halfWidth >= 0.5f && box.halfWidth <= 4.5f) << id;
            EXPECT_TRUE(box.halfHeight >= 1 && box.halfHeight <= 9.5f) << id;
        }
    }
    EXPECT_FALSE(system->HasTrigger(100));
    // A wide band around an even split of the hundred shapes.
    EXPECT_GT(circles, 25);
    EXPECT_LT(circles, 75);
    TriggerSystem::ClearAllTriggers();
    // Each pool keeps at most PoolSize shapes, so larger counts are cut off there.
    EXPECT_EQ(system->PooledCircles(), std::min(circles, system->PoolSize));
    EXPECT_EQ(system->PooledBoxes(), std::min(100 - circles, system->PoolSize));
}

} // namespace
