/*
 * Exercises three kinds of walkers on small navigation meshes: a player steered by a joystick, a
 * walker that follows queued way points, and a creature that strolls around its start. Stick
 * events travel from the joystick through listeners bound by the entity factory to PlayerMove,
 * which turns the stick axis by the camera's yaw and gives the agent a path. Tests load a scene
 * first, put agents on its mesh, then advance whole frames and read back the agent's path,
 * destination and stopped state. Bindings, touches and the random source are static state, so
 * setup and reset order matters.
 */
#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/script/LuaException.h"
#include "engine/ui/canvas/Canvas.h"
#include "entity/EntityController.h"
#include "entity/EntityFactory.h"
#include "entity/PlayerMove.h"
#include "entity/ShiftWalkStateAux.h"
#include "entity/WorldBeastieBehavior.h"
#include "kits/touch/Joystick.h"
#include "kits/touch/TouchGestures.h"
#include "support/BoundLuaState.h"
#include "support/NavSceneFixture.h"
#include "touch/TouchDelegate.h"

#include <string>
#include <vector>

namespace {

using BrixFramework::ShiftWalkStateAux;
using BrixFramework::TouchDelegate;
using Engine::NavMeshAgent;
using Engine::Vector3;
using Quern::Entity::EntityFactory;
using Quern::Entity::PlayerMove;

// Walkers on the navigation fixture scenes.
class WalkersTest : public NavSceneFixture {
protected:
    void SetUp() override {
        NavSceneFixture::SetUp();
        // A fresh factory for each test keeps entities registered by one test out of the next.
        EntityFactory::Instance = std::make_shared<EntityFactory>();
    }

    // The main camera, turned about the vertical axis.
    static Engine::Camera& MainCamera(float yaw) {
        Engine::GameObject& go = Engine::GameObject::Create("Main Camera");
        // The walking code looks for the main camera by itself, so the tag is what makes this
        // camera the one that steers.
        go.SetTag("MainCamera");
        // The 30 degree pitch makes the camera look downwards. Expected steps have no vertical
        // part, so the pitch must not leak into the walking direction.
        go.GetTransform().SetEulerAngles({30, yaw, 0});
        return go.AddComponent<Engine::Camera>();
    }
    // An agent standing on the mesh at `at`.
    static NavMeshAgent& Walker(Engine::GameObject& go, Vector3 at) {
        go.GetTransform().SetPosition(at);
        auto& agent = go.AddComponent<NavMeshAgent>();
        agent.speed = 6;
        // Fails early when the start lies off the mesh, since later path checks would then mean
        // nothing.
        EXPECT_TRUE(agent.IsOnNavMesh());
        return agent;
    }
    static Vector3 PathEnd(const NavMeshAgent& agent) {
        // An empty path gives -99 on each axis, far outside the scenes used here, so "no path" can
        // be compared like any other end point.
        return agent.Path().corners.empty() ? Vector3{-99, -99, -99} : agent.Path().corners.back();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(WalkersTest, TheJoystickWalksRelativeToTheCameraOnUnscaledTime) {
    Load("flat");
    // Hundredth-second frames, with the game slowed down: the throttle counts real time.
    Engine::PlayerLoop::SetClock(std::make_unique<Engine::FixedStepClock>(0.01));
    // At this scale two frames are 0.02 s of real time but 0.005 s of game time, which lets the
    // throttle checks tell the two clocks apart.
    Engine::Time::SetTimeScale(0.25f);
    MainCamera(90);
    Engine::GameObject& player = EntityFactory::CreateEntity(1, "Player", "players")->GetGameObject();
    NavMeshAgent& agent = Walker(player, {0, 0, 0});
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    Engine::GameObject& stickObject = Engine::GameObject::Create("Stick");
    // The stick is a child of the object handed to the factory, so binding has to search below it.
    stickObject.GetTransform().SetParent(&controls.GetTransform(), false);
    auto& stick = stickObject.AddComponent<Joystick>();

    std::vector<Vector3> walks;
    int idles = 0;
    EntityFactory::SetMoveController(
        &controls, 1, [&](float x, float y, float z) { walks.emplace_back(x, y, z); }, [&] { ++idles; });
    ASSERT_EQ(TouchDelegate::JoystickControl(), &stick);
    auto* move = player.GetComponent<PlayerMove>();
    ASSERT_NE(move, nullptr);
    Frames(1);

    const Vector3 start = player.GetTransform().Position(); // on the mesh's surface
    stick.onMoveStart.Invoke();
    ASSERT_EQ(walks.size(), 1u);
    // No move has arrived yet, so the direction is still the initial {0, 0, 1} and the callback
    // gets the position plus that.
    ExpectNear(walks[0], start + Vector3{0, 0, 1}, 1e-4f, "the first walk looks one unit along +Z");
    EXPECT_FLOAT_EQ(agent.stoppingDistance, 0.05f);
    EXPECT_FALSE(agent.IsStopped());

    // Up on the stick walks along world +X with the camera turned 90 degrees.
    stick.onMove.Invoke({0, 0.5f});
    // The stick is pushed halfway, yet the step has length 1: the axis gives a direction and its
    // strength doesn't shorten the step.
    ExpectNear(move->movement, {1, 0, 0}, 1e-4f, "step");
    ExpectNear(PathEnd(agent), start + Vector3{1, 0, 0}, 0.05f, "path");
    // 0.02 s later: dropped. Another 0.02 s: taken (right on the stick is world -Z).
    Frames(2);
    // Two frames after the accepted move, this one comes too early and leaves both the step and
    // the path alone.
    stick.onMove.Invoke({1, 0});
    ExpectNear(move->movement, {1, 0, 0}, 1e-4f, "throttled");
    Frames(2);
    const Vector3 from = player.GetTransform().Position();
    // Four frames, 0.04 s, have now passed since the accepted move. In scaled time that would be
    // 0.01 s, less than the 0.02 s that was just refused, so this move passes only on real time.
    stick.onMove.Invoke({1, 0});
    ExpectNear(move->movement, {0, 0, -1}, 1e-4f, "step");
    ExpectNear(PathEnd(agent), from + Vector3{0, 0, -1}, 0.05f, "path");
    // A centred stick changes nothing.
    Frames(4);
    // The frames before this call outlast the throttle, so it is the zero axis itself that gets
    // ignored. Without that rule the last direction would be lost and the next walk start would
    // have nowhere to look.
    stick.onMove.Invoke({0, 0});
    ExpectNear(move->movement, {0, 0, -1}, 1e-4f, "zero axis");

    stick.onMoveEnd.Invoke();
    EXPECT_EQ(idles, 1);
    EXPECT_TRUE(agent.IsStopped());
    // Ending a walk also moves the destination to the player's own position, so nothing is left to
    // walk to.
    ExpectNear(agent.Destination(), player.GetTransform().Position(), 1e-3f, "stops where it stands");
    const Vector3 stand = player.GetTransform().Position();
    Frames(10);
    ExpectNear(player.GetTransform().Position(), stand, 1e-4f, "stays");

    // The next walk start looks one step ahead in the last direction.
    stick.onMoveStart.Invoke();
    ASSERT_EQ(walks.size(), 2u);
    // The direction survives the stop: the last accepted step was {0, 0, -1}, so the callback
    // receives the standing position plus that.
    ExpectNear(walks[1], stand + Vector3{0, 0, -1}, 1e-3f, "ahead");

    // Bound twice: the handlers run twice. Unbound: no listener is left, the component stays.
    EntityFactory::SetMoveController(
        &controls, 1, [&](float x, float y, float z) { walks.emplace_back(x, y, z); }, [&] { ++idles; });
    stick.onMoveEnd.Invoke();
    // One idle came from the first binding, and this single event adds two more, 1 + 2 = 3. A
    // second bind therefore adds listeners and does not replace the old ones.
    EXPECT_EQ(idles, 3);
    // Id 99 was not registered, and unbinding works all the same: clearing the joystick does not
    // depend on finding the entity.
    EntityFactory::RemoveMoveController(99, false);
    EXPECT_EQ(TouchDelegate::JoystickControl(), nullptr);
    EXPECT_FALSE(stick.onMove.HasHandlers() || stick.onMoveStart.HasHandlers() ||
                 stick.onMoveEnd.HasHandlers());
    EXPECT_EQ(player.GetComponent<PlayerMove>(), move);
}

TEST_F(WalkersTest, AMoveWithoutCameraOrAgentIsDropped) {
    Load("flat");
    Engine::GameObject& player = EntityFactory::CreateEntity(1, "Player", "players")->GetGameObject();
    auto& move = player.AddComponent<PlayerMove>();
    int idles = 0;
    // Leaves the walk callback empty while the idle one is set, so each has to be checked on its
    // own before it is called.
    move.SetDelegate(nullptr, [&] { ++idles; });
    Frames(1);
    move.OnMoveStart(); // no walk callback set
    move.OnMove({1, 0});
    // The tolerance of zero demands that the initial direction is untouched, as without a camera
    // the axis can't be turned into a world direction.
    ExpectNear(move.movement, {0, 0, 1}, 0, "no main camera");
    MainCamera(0);
    Frames(1);
    move.OnMove({1, 0});
    // With yaw 0, right on the stick is world +X. The step is stored before the agent is needed,
    // so it changes even though no path can be set.
    ExpectNear(move.movement, {1, 0, 0}, 1e-5f, "no agent: the step is kept, nothing walks");
    move.OnMoveEnd();
    // Ending the move still calls the idle callback, though there is no agent to stop.
    EXPECT_EQ(idles, 1);
}

TEST_F(WalkersTest, StepsFallBackToShorterRatiosAndTakePartialPaths) {
    Load("flat");
    MainCamera(0);
    // The step is tried at ratios 1, 0.3 and 0.1, and the first target close enough to the mesh
    // wins. Targets up to x = 5.5 qualify (4.5 plus one unit). A length of 20 gives 20, 6 and then
    // 2, which fits; a length of 100 gives 100, 30 and 10, and all of them fail.
    struct Case {
        float stepLength;
        float endX; // -99: no path taken
        float tolerance;
    };
    // From the centre along +X: the mesh ends at 4.5 and a target may lie at most one unit off it.
    const Case cases[] = {
        {2, 2, 0.05f},    // the full step
        {6, 1.8f, 0.05f}, // 6 is off the mesh: 0.3 of it
        {20, 2, 0.05f},   // 20 and 6 are off: 0.1 of it
        {5, 4.5f, 0.3f},  // the full step reaches only the edge: a partial path is taken
        {100, -99, 0},    // nothing reachable: no path
    };
    for (const Case& c : cases) {
        // A new object for each case, so a path left by an earlier case can't hide that the last
        // one sets none.
        Engine::GameObject& go = Engine::GameObject::Create("Walker");
        NavMeshAgent& agent = Walker(go, {0, 0, 0});
        auto& move = go.AddComponent<PlayerMove>();
        move.StepLength = c.stepLength;
        Frames(1);
        move.OnMove({1, 0});
        EXPECT_NEAR(PathEnd(agent).x, c.endX, c.tolerance) << c.stepLength;
        Engine::Object::DestroyImmediate(&go);
    }

    // Across to the other island: the path ends at the near shore and is still taken.
    Load("islands"); // takes the camera with the old scene
    MainCamera(0);
    Engine::GameObject& go = Engine::GameObject::Create("Walker");
    NavMeshAgent& agent = Walker(go, {-5, 0, 0});
    auto& move = go.AddComponent<PlayerMove>();
    // From x = -5 a step of 10 aims at x = 5, across the gap.
    move.StepLength = 10;
    Frames(1);
    move.OnMove({1, 0});
    // A partial path from the full step is accepted at once and does not trigger the shorter
    // ratios.
    EXPECT_EQ(agent.Path().status, Engine::NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(PathEnd(agent).x, -3.5f, 0.3f);
}

TEST_F(WalkersTest, TheFactoryBindsOnlyAnActiveJoystickOfARegisteredEntity) {
    Load("flat");
    EntityFactory::CreateEntity(1, "Player", "players");
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    Engine::GameObject& stickObject = Engine::GameObject::Create("Stick");
    stickObject.GetTransform().SetParent(&controls.GetTransform(), false);
    auto& stick = stickObject.AddComponent<Joystick>();
    stickObject.SetActive(false);
    EntityFactory::SetMoveController(&controls, 1, nullptr, nullptr);
    EXPECT_EQ(TouchDelegate::JoystickControl(), nullptr);
    // With the joystick inactive, binding gives up before it touches the entity, so no PlayerMove
    // is added either.
    EXPECT_EQ(EntityFactory::GetEntity(1)->GetComponent<PlayerMove>(), nullptr);

    // An unknown entity: the error, before anything is bound.
    stickObject.SetActive(true);
    // The stick is active now, so the unknown id alone causes the error. The two checks after it
    // show that the lookup comes before any listener or static reference is set.
    EXPECT_THROW(EntityFactory::SetMoveController(&controls, 7, nullptr, nullptr), Engine::LuaException);
    EXPECT_EQ(TouchDelegate::JoystickControl(), nullptr);
    EXPECT_FALSE(stick.onMove.HasHandlers());

    // A released entity's walker is gone: the joystick's events reach nothing.
    int idles = 0;
    EntityFactory::SetMoveController(&controls, 1, nullptr, [&] { ++idles; });
    // Released while still bound. The stick outlives the entity and goes on raising events, so the
    // handlers must cope with a walker that no longer exists.
    EntityFactory::ReleaseEntity(1);
    Frames(1);
    stick.onMoveStart.Invoke();
    stick.onMove.Invoke({0, 1});
    stick.onMoveEnd.Invoke();
    EXPECT_EQ(idles, 0);
}

TEST_F(WalkersTest, WayPointsAreReachedInTurnWithTheirCallbacksThenTheFinalOne) {
    Load("flat");
    Engine::GameObject& go = Engine::GameObject::Create("Walker");
    NavMeshAgent& agent = Walker(go, {0, 0, 0});
    agent.stoppingDistance = 0.2f;
    auto& walker = go.AddComponent<ShiftWalkStateAux>();
    std::vector<std::string> calls;
    auto note = [&](std::string name) {
        // The name is captured by value because the returned callback outlives this call, while
        // the list is shared by reference. Each callback gets the remaining distance, which has to
        // be within the agent's stopping distance of 0.2.
        return [&calls, name](float remaining) {
            EXPECT_LE(remaining, 0.2f + 1e-4f) << name;
            calls.push_back(name);
        };
    };
    walker.AddStopDelegate(note("final"));
    walker.AddNextWayPoint(3, 0, 0, note("a"));
    // A point without a callback is walked to silently, which is why the expected list goes from
    // "a" to "c".
    walker.AddNextWayPoint(3, 0, 3, nullptr);
    walker.AddNextWayPoint(0, 0, 3, note("c"));
    ExpectNear(agent.Destination(), {3, 0, 0}, 0.01f, "the first point");
    walker.AddNextWayPoint(-3, 0, 3, note("d"));
    ExpectNear(agent.Destination(), {3, 0, 0}, 0.01f, "a later point leaves the destination");
    // The walker switches itself off after the final callback, and that ends the loop. The route
    // is 12 units long, about 2 s at speed 6, so 300 frames at 30 a second leave ample room and
    // merely stop a stuck walker from hanging the test.
    for (int i = 0; i < 300 && walker.IsEnabled(); ++i) {
        Frames(1);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d", "final"}));
    EXPECT_FALSE(walker.IsEnabled());
    ExpectNear(go.GetTransform().Position(), {-3, 0, 3}, 0.25f, "at the last point");

    // A point after the final callback starts a new walk at once.
    agent.SetIsStopped(true);
    walker.AddNextWayPoint(-3, 0, -3, note("e"));
    EXPECT_TRUE(walker.IsEnabled());
    EXPECT_FALSE(agent.IsStopped());
    ExpectNear(agent.Destination(), {-3, 0, -3}, 0.01f, "restarted");

    // Without a final callback the component idles enabled on an empty queue.
    walker.AddStopDelegate(nullptr);
    Frames(120);
    EXPECT_EQ(calls.back(), "e");
    // Four calls from the first walk plus "e" make five; a sixth would mean that the old final
    // callback had run again.
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_TRUE(walker.IsEnabled());
    EXPECT_TRUE(walker.Queue().empty());
}

TEST_F(WalkersTest, ACreatureIdlesAndStrollsAroundItsStartWithTheSeededRandomSource) {
    Load("flat");
    const uint32_t seed = 20261228;
    const float range = 2;
    // The draws the creature will make: a pause, then two offsets, for each of two strolls.
    Engine::Random::InitState(seed);
    struct Stroll {
        int pause;
        float dx, dz;
    };
    std::vector<Stroll> expected;
    for (int i = 0; i < 2; ++i) {
        // The order and type of these calls must match the creature's own: one whole-number pause,
        // then the x offset, then the z offset. One extra or swapped draw would shift all later
        // values.
        const int pause = Engine::Random::Range(2, 5);
        const float dx = Engine::Random::Range(-range, range);
        const float dz = Engine::Random::Range(-range, range);
        expected.push_back({pause, dx, dz});
    }
    // Rewinds to the same seed, so the creature draws exactly the values just recorded. Nothing
    // between here and its strolls may draw from this source.
    Engine::Random::InitState(seed);

    // Idle and walk, switched by the creature's two triggers.
    const auto controller = Engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [{"name": "ToWalk", "type": "trigger"}, {"name": "ToIdle", "type": "trigger"}],
      "clips": [{"name": "idle", "length": 1, "loop": true}, {"name": "walk", "length": 1, "loop": true}],
      "layers": [{"name": "Base Layer", "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "ToWalk"}]},
                        {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "ToIdle"}], "duration": 0.1}]}]})"));
    Engine::GameObject& go = Engine::GameObject::Create("Beastie");
    go.GetTransform().SetPosition({1, 0, 1});
    auto& animator = go.AddComponent<Engine::Animator>();
    // The animator gets a plain pointer, so the local controller object has to stay alive for the
    // whole test.
    animator.SetRuntimeAnimatorController(controller.get());
    auto state = [&animator] {
        // There are just two states, so anything other than Idle is reported as Walk.
        return animator.GetCurrentAnimatorStateInfo(0).IsName("Idle") ? "Idle" : "Walk";
    };
    auto& creature = go.AddComponent<WorldBeastieBehavior>();
    creature.walkRange = range;
    creature.walkSpeed = 2;
    // The creature finds or adds its agent during this frame; looking for the agent earlier would
    // give null.
    Frames(1);
    auto* agent = go.GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr) << "added when missing";
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.5f);
    EXPECT_EQ(agent->obstacleAvoidanceType, Engine::ObstacleAvoidanceType::NoObstacleAvoidance);
    EXPECT_FALSE(creature.isWalking);

    int waited = 0; // frames since the idle phase began
    for (const Stroll& s : expected) {
        // The limit of 200 frames is about 6.7 s, longer than the longest pause, so a creature
        // that never walks fails the next check instead of looping forever.
        while (!creature.isWalking && waited < 200) {
            Frames(1);
            ++waited;
        }
        // Frames turn into seconds at 30 a second: a pause of 3 should end after about 90 frames.
        // The tolerance of 0.05 s is one and a half frames.
        EXPECT_NEAR(waited / 30.0f, static_cast<float>(s.pause), 0.05f);
        // Offsets are added to the start at {1, 0, 1} and not to the current position, so strolls
        // can't drift away over time.
        ExpectNear(agent->Destination(), {1 + s.dx, 0, 1 + s.dz}, 0.1f, "destination");
        EXPECT_FLOAT_EQ(agent->speed, 2);
        // The trigger is set as walking begins, and the animator needs one more frame to show the
        // new state.
        Frames(1);
        EXPECT_STREQ(state(), "Walk");
        for (int i = 0; i < 200 && creature.isWalking; ++i) {
            Frames(1);
        }
        EXPECT_FALSE(creature.isWalking) << "back to idle on arrival";
        Frames(5); // past the cross-fade
        EXPECT_STREQ(state(), "Idle");
        // The five frames spent on the cross-fade already belong to the new idle phase. Starting
        // again from 0 would measure the second pause five frames short.
        waited = 5;
    }
}

TEST_F(WalkersTest, ACreatureOffTheMeshStaysAndARangeOfZeroReturnsToTheStart) {
    Load("flat");
    Engine::GameObject& lost = Engine::GameObject::Create("Lost");
    // Far beyond the mesh, whose edge lies at 4.5, so this creature has no ground to walk on.
    lost.GetTransform().SetPosition({40, 0, 40});
    auto& stranded = lost.AddComponent<WorldBeastieBehavior>();
    Engine::GameObject& home = Engine::GameObject::Create("Home");
    home.GetTransform().SetPosition({2, 0, -1});
    // The walk range is left at its default, so each destination is the start itself.
    auto& homely = home.AddComponent<WorldBeastieBehavior>();
    homely.walkSpeed = 1;
    int walks = 0;
    bool was = false;
    for (int i = 0; i < 30 * 12; ++i) {
        Frames(1);
        EXPECT_FALSE(stranded.isWalking);
        // Counts the changes from idle to walking and not the walking frames, so a walk that lasts
        // several frames still counts once.
        walks += homely.isWalking && !was ? 1 : 0;
        was = homely.isWalking;
    }
    EXPECT_GE(walks, 3) << "every pause ends in a walk to the start, which ends at once";
    ExpectNear(home.GetComponent<NavMeshAgent>()->Destination(), {2, 0, -1}, 0.1f, "the start");
}

TEST_F(WalkersTest, AForcedReleaseEndsTheWalkOfAHeldJoystickBeforeUnbinding) {
    using Engine::Input;
    using Engine::TouchPhase;
    using TouchKit::Gesture::TouchGestures;
    Load("flat");
    MainCamera(0);
    Engine::Screen::SetResolution(1200, 720);
    // Touches and gestures are kept in static state, so leftovers from an earlier test could
    // otherwise claim the finger.
    Input::Reset();
    TouchGestures::Reset();
    Engine::GameObject& player = EntityFactory::CreateEntity(1, "Player", "players")->GetGameObject();
    NavMeshAgent& agent = Walker(player, {0, 0, 0});
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    controls.AddComponent<Engine::Canvas>();
    Engine::GameObject& stickObject = Engine::GameObject::Create("Stick");
    stickObject.GetTransform().SetParent(&controls.GetTransform(), false);
    auto& stick = stickObject.AddComponent<Joystick>();
    // Lays out the canvas now, because the touch position has to be mapped onto it as soon as the
    // first finger is injected.
    Engine::Canvas::ForceUpdateCanvases();
    BoundLuaState lua;
    // The manager's drag handler passes the gesture on to the bridge, which decides whether it
    // belongs to the joystick. The handler names bridge before it is assigned; that works because
    // it is a global, looked up when the handler runs.
    lua.Lua(R"(
        local manager = {}
        manager.OnDragStart = function(g) bridge:OnCheckDragOpera(g) end
        bridge = BrixFramework.TouchDelegate.GetInstance(manager)
        bridge:SetEnable(true)
    )");
    int idles = 0;
    EntityFactory::SetMoveController(&controls, 1, nullptr, [&] { ++idles; });

    // Finger 4 drags in the joystick zone, which places the joystick under it, then pushes it up.
    for (const auto& [y, phase] : {std::pair{100.0f, TouchPhase::Began},
                                   {130.0f, TouchPhase::Moved},
                                   {190.0f, TouchPhase::Moved},
                                   {190.0f, TouchPhase::Stationary}}) {
        // One frame per injected phase lets the gesture code see each one. The x stays at 100
        // while y climbs from 100 to 190, so the stick is pushed straight up, which is +Z for a
        // camera at yaw 0.
        Input::InjectTouch(4, {100, y}, phase);
        Frames(1);
    }
    ASSERT_EQ(TouchDelegate::Instance()->JoystickFinger(), 4);
    ASSERT_TRUE(stick.IsMoving());
    EXPECT_GT(PathEnd(agent).z, 0.5f) << "walking along +Z";

    // Passing true while the finger is still down ends the drag first. The end event must run
    // before the listeners are removed, or the script would not hear that the walk is over and
    // idles would stay 0.
    EntityFactory::RemoveMoveController(1, true);
    EXPECT_EQ(idles, 1) << "the walk ends while the listeners are still there";
    EXPECT_EQ(TouchDelegate::Instance()->JoystickFinger(), -1);
    EXPECT_EQ(TouchDelegate::JoystickControl(), nullptr);
    EXPECT_FALSE(stick.onMoveEnd.HasHandlers());
}

TEST_F(WalkersTest, ScriptsBindTheJoystickAndFeedWayPoints) {
    Load("flat");
    MainCamera(0);
    BoundLuaState lua;
    Engine::GameObject& player = EntityFactory::CreateEntity(1, "Player", "players")->GetGameObject();
    Walker(player, {0, 0, 0});
    Engine::GameObject& controls = Engine::GameObject::Create("Controls");
    // The joystick sits on the passed object itself this time, so the search has to include the
    // root as well as its children.
    auto& stick = controls.AddComponent<Joystick>();
    lua.SetGlobal("controls", &controls);
    // The callbacks append to a global list, and coordinates are rounded to whole numbers so that
    // small height or position errors don't change the text.
    lua.Lua(R"(
        calls = {}
        local F = Quern.Entity.EntityFactory
        F.SetMoveController(controls, 1, function(x, y, z)
            calls[#calls + 1] = string.format("walk %.0f %.0f", x, z)
        end, function() calls[#calls + 1] = "idle" end)
    )");
    Frames(1);
    stick.onMoveStart.Invoke();
    stick.onMoveEnd.Invoke();
    // The player stands at the origin and first looks along +Z, hence x = 0 and z = 1.
    EXPECT_EQ(lua.Calls(), "walk 0 1,idle");
    lua.Lua("Quern.Entity.EntityFactory.RemoveMoveController(1, true)");
    EXPECT_FALSE(stick.onMoveStart.HasHandlers());

    player.AddComponent<ShiftWalkStateAux>();
    lua.SetGlobal("player", &player);
    // The second point has a nil callback, which must arrive as an empty callback and not as an
    // error. Arriving there is recorded by the stop function alone.
    lua.Lua(R"(
        local walker = player:GetComponent("ShiftWalkStateAux")
        walker:AddStopDelegate(function(d) calls[#calls + 1] = "stop" end)
        walker:AddNextWayPoint(2, 0, 0, function(d) calls[#calls + 1] = "point" end)
        walker:AddNextWayPoint(2, 0, 2, nil)
    )");
    // The two legs add up to 4 units, well under a second at speed 6, so 90 frames cover both.
    Frames(90);
    // The earlier walk and idle entries are gone from the result, so reading the calls also
    // empties the list.
    EXPECT_EQ(lua.Calls(), "point,stop");
}

} // namespace
