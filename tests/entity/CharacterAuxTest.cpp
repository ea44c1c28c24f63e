/*
 * Drives a CharacterAux and its NavMeshAgent through moves, get-close searches, turns, grid runs
 * and distance recording. Character builds the entity and keeps its agent, Record supplies the
 * callback that logs a move's outcome in results, and Frames lets the time pass in which arrival
 * and stuck checks happen. Tests that need a navigation mesh load it before they create the
 * character, so that the agent has something to stand on. Where only the decision rules matter, a
 * speed of 0 holds the entity in place.
 */
#include "entity/CharacterAux.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "entity/BattleAux.h"
#include "entity/ModelAux.h"
#include "kits/TimeLine.h"
#include "support/NavSceneFixture.h"
#include "touch/TouchDelegate.h"

#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using BrixFramework::BattleAux;
using BrixFramework::CharacterAux;
using BrixFramework::TouchDelegate;
using Engine::NavMeshAgent;
using Engine::Vector3;

// The tolerance applies to each axis and is the caller's choice: tight for computed values, around
// 0.1 for points found on the navigation mesh.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A character entity under its entity root, its agent and character component, on the navigation meshes of
// the nav fixture scenes (flat 10 x 10, the same with a 4 x 4 hole, two islands), packed once.
class CharacterAuxTest : public NavSceneFixture {
protected:
    // The march count is static, so it would carry the rays of one test into the next.
    void SetUp() override {
        NavSceneFixture::SetUp();
        TouchDelegate::MarchCount() = 0;
    }

    // The entity at `at`, its agent standing on the mesh.
    CharacterAux& Character(Vector3 at) {
        Engine::GameObject& root = Engine::GameObject::Create("players");
        Engine::GameObject& go = Engine::GameObject::Create("Hero");
        go.GetTransform().SetParent(&root.GetTransform(), false);
        // The position is set before the agent is added, so that the agent starts out there. Init
        // comes last, when the agent is in place for it to pick up and configure.
        go.GetTransform().SetPosition(at);
        agent = &go.AddComponent<NavMeshAgent>();
        auto& aux = go.AddComponent<CharacterAux>();
        aux.Init();
        return aux;
    }
    // Tests measure from here and not from the point given to Character, as standing on the mesh
    // can shift the entity a little.
    Vector3 Position() const { return agent->GetTransform().Position(); }

    // Records the callbacks of one move.
    std::function<void(bool)> Record() {
        // Cleared while the arguments of a move are evaluated, thus before the move can report a
        // failure from within the call. Each move so begins with an empty log.
        results.clear();
        return [this](bool arrived) { results.push_back(arrived); };
    }

    // Belongs to the entity built last and is not owned here. After destroying that entity a test
    // has to call Character again before it uses the agent.
    NavMeshAgent* agent = nullptr;
    std::vector<bool> results;
};

TEST_F(CharacterAuxTest, SetUpTakesTheAgentAudioAndLayer) {
    CharacterAux& aux = Character({0, 0, 0});
    EXPECT_EQ(agent->obstacleAvoidanceType, Engine::ObstacleAvoidanceType::NoObstacleAvoidance);
    ASSERT_NE(aux.GetGameObject().GetComponent<Engine::AudioSource>(), nullptr);
    EXPECT_EQ(aux.GetGameObject().GetComponent<Engine::AudioSource>()->maxDistance, 2);
    EXPECT_EQ(aux.GetGameObject().GetComponent<Engine::AudioListener>(), nullptr)
        << "none added to switch off";
    aux.SetAudioListener(true);
    ASSERT_NE(aux.GetGameObject().GetComponent<Engine::AudioListener>(), nullptr);
    // Switching off disables the listener but leaves the component on the object.
    aux.SetAudioListener(false);
    EXPECT_FALSE(aux.GetGameObject().GetComponent<Engine::AudioListener>()->IsEnabled());
    EXPECT_FALSE(agent->IsOnNavMesh()) << "no mesh loaded";
    // Started at 1, so that the zeros afterwards prove that a failed search writes its outputs.
    float x = 1, y = 1, z = 1;
    EXPECT_FALSE(aux.GetPathDest(1, 0, 1, x, y, z));
    EXPECT_EQ(Vector3(x, y, z), Vector3::Zero());
    EXPECT_FALSE(aux.MoveToPos(1, 0, 1, nullptr, Record()));
    EXPECT_EQ(results, std::vector<bool>{false}) << "failure reported at once";
    EXPECT_FALSE(aux.GetCloseToPos(1, 0, 1, 1, Record()));
    // Record emptied the log again, so this single false is the report of GetCloseToPos alone.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(aux.IsMoving());
}

TEST_F(CharacterAuxTest, ArrivalComparesTheSquaredGroundDistanceWithTheTolerance) {
    Load("flat");
    struct Case {
        Vector3 offset;
        float tolerance;
        bool arrived;
    };
    // The entity does not walk (speed 0): only the rule decides.
    const Case cases[] = {
        {{0.02f, 0, 0}, 0.001f, true},  // 0.0004 <= 0.001
        {{0.04f, 0, 0}, 0.001f, false}, // 0.0016
        {{0, 0, 0.04f}, 0.002f, true},  // the tolerance is squared-distance
        {{0, 1.5f, 0}, 0.001f, true},   // straight above: the height is ignored
    };
    for (const Case& c : cases) {
        CharacterAux& aux = Character({1, 0, 1});
        agent->speed = 0;
        aux.SetStopDetectTolerance(c.tolerance);
        // Measured from where the agent really stands, which makes the offset exactly the distance
        // the rule judges.
        const Vector3 to = Position() + c.offset;
        ASSERT_TRUE(aux.MoveToPos(to.x, to.y, to.z, nullptr, Record()));
        Frames(30);
        // A move short of its tolerance is neither a success nor a failure: it stays pending,
        // reports nothing and leaves the agent running.
        EXPECT_EQ(results, c.arrived ? std::vector<bool>{true} : std::vector<bool>{}) << c.offset.x;
        EXPECT_EQ(agent->IsStopped(), c.arrived);
        // A pending case still holds its callback, which is dropped before the entity goes.
        aux.ClearMoveCallback();
        Engine::Object::DestroyImmediate(&aux.GetGameObject());
    }
}

TEST_F(CharacterAuxTest, AWalkArrivesAndAPlayedAnimationDelaysTheFirstCheck) {
    Load("hole");
    CharacterAux& aux = Character({-4, 0, 0});
    // The tolerance is a squared distance, so 0.01 accepts anything within 0.1 of the destination.
    // The position check below allows the same 0.1.
    aux.SetStopDetectTolerance(0.01f);
    ASSERT_TRUE(aux.MoveToPos(4, 0, 0, nullptr, Record()));
    EXPECT_TRUE(aux.IsMoving());
    // The straight line is 8 long, but the hole forces a detour; 200 frames leave ample time for
    // it.
    Frames(200);
    EXPECT_EQ(results, std::vector<bool>{true}) << "around the hole";
    EXPECT_NEAR(Position().x, 4, 0.1f);

    // Synchronous paths walk the same way; the developer switch marks the destination.
    aux.SetMoveAsync(0);
    aux.showNavResult = true;
    ASSERT_TRUE(aux.MoveToPos(-4, 0, 4, nullptr, Record()));
    ASSERT_NE(Engine::GameObject::Find("/NavDestMark"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("/NavDestMark")->GetTransform().Position(), Vector3(-4, 0, 4));
    Frames(200);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(aux.MoveToPos(40, 0, 40, nullptr, Record())) << "no path off the mesh";
    EXPECT_EQ(results, std::vector<bool>{false});
    // Brings the entity back to (4, 0, 0), where the last move of this test needs it to stand
    // already.
    ASSERT_TRUE(aux.MoveToPos(4, 0, 0, nullptr, Record()));
    Frames(200);

    // Already there: arrival is seen in the first check, which waits for the frame after PlayAnim.
    aux.PlayAnim("Run");
    ASSERT_TRUE(aux.MoveToPos(4, 0, 0, nullptr, Record()));
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(CharacterAuxTest, StuckTwiceEndsTheMoveAfterOneNudge) {
    Load("flat");
    CharacterAux& aux = Character({0, 0, 0});
    agent->speed = 0;
    aux.SetMoveStuckStop(1);
    // A frame is 1/30 second, so 0.5 seconds are 15 frames. With the first check in frame 1, 16
    // frames reach the second check and 15 more the third.
    aux.MoveCheckInterval = 0.5f;
    const Vector3 start = Position();
    ASSERT_TRUE(aux.MoveToPos(3, 0, 0, nullptr, Record()));
    Frames(16); // the second check: no progress since the first
    // The first stuck finding does not end the move. It shifts the entity by offsetStuck along
    // both -X and -Z and sends it to the same destination again; only the next finding reports
    // false.
    ExpectNear(Position(),
               {start.x - CharacterAux::offsetStuck, start.y, start.z - CharacterAux::offsetStuck}, 1e-6f,
               "nudged");
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(agent->IsStopped()) << "sent again";
    Frames(15);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(agent->IsStopped());

    // Without stuck detection a blocked entity waits until cleared.
    aux.SetMoveStuckStop(0);
    ASSERT_TRUE(aux.MoveToPos(3, 0, 0, nullptr, Record()));
    Frames(120);
    EXPECT_TRUE(results.empty());
    aux.ClearMoveCallback();
    // Clearing forgets the callback but leaves the agent its destination, so with its speed back
    // it covers the 3 units without a report.
    agent->speed = 3.5f;
    Frames(120);
    EXPECT_TRUE(results.empty()) << "no callback after clearing";
    EXPECT_NEAR(Position().x, 3, 0.01f) << "the agent keeps walking";
}

TEST_F(CharacterAuxTest, AFollowedTargetRetargetsBeyondItsThresholds) {
    Load("flat");
    CharacterAux& aux = Character({-3, 0, -3});
    agent->speed = 0;
    Engine::GameObject& target = Engine::GameObject::Create("Target");
    target.GetTransform().SetPosition({2, 0, 2});
    ASSERT_TRUE(aux.MoveToPos(2, 0, 2, &target.GetTransform(), Record()));
    struct Case {
        Vector3 moveTo;
        Vector3 destination;
    };
    // The thresholds differ by axis: 0.05 is tolerated along X but not along Z. Offsets count from
    // the destination taken last, so the third case is 2.2 - 2.05 = 0.15 along X with no change
    // along Z.
    const Case cases[] = {
        {{2.05f, 0, 2}, {2, 0, 2}},             // 0.05 along X: kept
        {{2.05f, 0, 2.05f}, {2.05f, 0, 2.05f}}, // 0.05 along Z: followed
        {{2.2f, 0, 2.05f}, {2.2f, 0, 2.05f}},   // 0.15 along X: followed
    };
    for (const Case& c : cases) {
        target.GetTransform().SetPosition(c.moveTo);
        // Seven frames leave time for at least one check of the target's position.
        Frames(7);
        ExpectNear(agent->Destination(), c.destination, 1e-5f, "destination");
    }
    EXPECT_TRUE(results.empty());
}

TEST_F(CharacterAuxTest, RingCandidatesGoFromTheEntitysSideOutwards) {
    Load("flat");
    struct Case {
        Vector3 centre;
        Vector3 entity;
        float radius;
        bool ok;
        float adjusted;
        int rays; // candidates tried
        Vector3 spot;
    };
    // Gives the Z of a candidate turned 40 degrees: on a ring of 2 it is 2 * 0.643 = 1.29. Its X
    // would be 3.5 + 2 * 0.766 = 5.03, past the edge, so the spot found on the mesh is nearer, at
    // about 4.35.
    const float s40 = std::sin(40 * std::numbers::pi_v<float> / 180);
    const Case cases[] = {
        // Within the radius: the entity's own position.
        {{0, 0, 0}, {0.5f, 0, 0.5f}, 1, true, 1, 0, {0.5f, 0, 0.5f}},
        // On open mesh the first candidate, towards the entity, on the ring itself.
        {{0, 0, 0}, {4, 0, 0}, 1, true, 1, 1, {1, 0, 0}},
        // Beyond the (eroded) edge: 0, -20 and +20 miss; -40, turned towards +Z, finds the mesh nearby.
        {{3.5f, 0, 0}, {20, 0, 0}, 2, true, 2, 4, {4.35f, 0, 2 * s40}},
        // Nowhere near the mesh: four rings of 18, then the point and the last ring radius.
        {{40, 0, 40}, {0, 0, 0}, 1, false, 5.5f, 72, {40, 0, 40}},
        // A radius below 0: the rings that are not positive take nothing.
        {{0, 0, 0}, {4, 0, 0}, -1, true, 0.5f, 19, {0.5f, 0, 0}},
    };
    // A ring holds 18 candidates 20 degrees apart, and the next ring is 1.5 wider. From radius 1
    // the rings are 1, 2.5, 4 and 5.5, which makes 4 * 18 = 72 rays. From radius -1 the second
    // ring is 0.5 and its first candidate fits, which makes 18 + 1 = 19.
    for (const Case& c : cases) {
        CharacterAux& aux = Character(c.entity);
        // Puts the entity at the exact point even if adding the agent moved it, because the
        // direction of the first candidate depends on it.
        aux.GetTransform().SetPosition(c.entity);
        TouchDelegate::MarchCount() = 0;
        float x = 0, y = 0, z = 0, r = 0;
        EXPECT_EQ(aux.GetFitPosAroundHole(c.centre.x, c.centre.y, c.centre.z, c.radius, x, y, z, r), c.ok);
        EXPECT_EQ(TouchDelegate::MarchCount(), c.rays) << c.entity.x;
        EXPECT_FLOAT_EQ(r, c.adjusted);
        ExpectNear({x, y, z}, c.spot, 0.15f, "spot");
        Engine::Object::DestroyImmediate(&aux.GetGameObject());
    }
}

TEST_F(CharacterAuxTest, GetCloseChoosesAgainOnceTheApproachTurnsAndSettles) {
    Load("flat");
    CharacterAux& aux = Character({4, 0, 0});
    agent->speed = 0;
    ASSERT_TRUE(aux.GetCloseToPos(0, 0, 0, 1, Record()));
    ExpectNear(agent->Destination(), {1, 0, 0}, 0.1f, "first spot");
    // The entity comes round to the other side: the direction turns by 90 degrees.
    agent->Warp({0, 0, 4});
    // The first check after the warp sees the direction change and keeps the old spot. The next
    // one finds the direction steady and searches again from the new side.
    Frames(7);
    ExpectNear(agent->Destination(), {1, 0, 0}, 0.1f, "still turning");
    Frames(6);
    ExpectNear(agent->Destination(), {0, 0, 1}, 0.1f, "settled: chosen again");
    EXPECT_TRUE(results.empty());
    // This is inside the radius of 1 but 0.2 away from the chosen spot, and the approach still
    // counts as arrived.
    agent->Warp({0, 0, 0.8f});
    Frames(7);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(agent->IsStopped());

    // Starting a move replaces a get-close detection silently.
    ASSERT_TRUE(aux.GetCloseToPos(-3, 0, -3, 1, Record()));
    // The new move has no callback of its own and ends where the entity already stands, so an
    // entry in results could only come from the replaced detection.
    ASSERT_TRUE(aux.MoveToPos(0, 0, 0.8f, nullptr, nullptr));
    Frames(30);
    EXPECT_TRUE(results.empty());
}

TEST_F(CharacterAuxTest, PathDestinationsRefusePartialPaths) {
    Load("islands");
    CharacterAux& aux = Character({-5, 0, 0});
    struct Case {
        Vector3 to;
        bool ok;
        Vector3 end;
    };
    const Case cases[] = {
        {{-4, 0, 1}, true, {-4, 0, 1}}, {{5, 0, 0}, false, {0, 0, 0}}, // the other island: partial
    };
    for (const Case& c : cases) {
        // Started at 9, so that the zeros expected for the partial path are seen to be written.
        float x = 9, y = 9, z = 9;
        EXPECT_EQ(aux.GetPathDest(c.to.x, c.to.y, c.to.z, x, y, z), c.ok);
        ExpectNear({x, y, z}, c.end, 0.1f, "end");
    }
    EXPECT_TRUE(aux.IsPosReachable(-4, 0, 1));
    // Warping finds the mesh near the point and stands at the end of the way from there towards the entity.
    EXPECT_TRUE(aux.WarpToNearestValidLocation({5, 3, 0}));
    // The entity stood at X -5, so the way towards it ends at the facing edge of the other island,
    // near 3.5.
    EXPECT_NEAR(Position().x, 3.5f, 0.2f);
    EXPECT_FALSE(aux.WarpToNearestValidLocation({50, 0, 0}));
}

TEST_F(CharacterAuxTest, TheRecorderSumsTheDistanceWalked) {
    CharacterAux& aux = Character({0, 0, 0});
    EXPECT_EQ(aux.GetMoveDistance(), 0);
    aux.StartRecordMoveDistance();
    auto step = [&](Vector3 to) {
        aux.GetTransform().SetPosition(to);
        // A step counts once a frame has passed after it; two steps in one frame would add up as a
        // straight line.
        Frames(1);
    };
    // 3 along X and then 4 along Z make 7, the way walked, and not the 5 of the straight line.
    step({3, 0, 0});
    step({3, 0, 4});
    EXPECT_FLOAT_EQ(aux.GetMoveDistance(), 7);
    aux.StartRecordMoveDistance(); // already recording: kept
    step({3, 0, 5});
    EXPECT_FLOAT_EQ(aux.GetMoveDistance(), 8);
    aux.StopRecordMoveDistance();
    step({0, 0, 5});
    EXPECT_FLOAT_EQ(aux.GetMoveDistance(), 8);
    // A start after a stop begins at 0 from the current position, so the 3 units moved while
    // stopped stay out of the sum.
    aux.StartRecordMoveDistance();
    EXPECT_FLOAT_EQ(aux.GetMoveDistance(), 0);
    step({0, 0, 7});
    EXPECT_FLOAT_EQ(aux.GetMoveDistance(), 2);
}

float Yaw(const CharacterAux& aux) {
    return aux.GetTransform().EulerAngles().y;
}

// Equal as yaws (modulo 360).
void ExpectYaw(float actual, float expected, const char* what) {
    // The remainder lies in -180 to 180, so 359.8 against 0 differs by 0.2 and passes.
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, 0.5f) << what << ": " << actual;
}

TEST_F(CharacterAuxTest, TurnsTakeTheShortWayWithASineEase) {
    struct Case {
        float from, dir, turn;
    };
    // The difference is brought into the short range: 350 to 10 is +20 across 0, and 10 to 350 is
    // -20. A half turn could go either way and goes negative, while 179 stays positive.
    const Case cases[] = {{350, 10, 20}, {0, 180, -180}, {10, 350, -20}, {90, 0, -90}, {0, 179, 179}};
    for (const Case& c : cases) {
        CharacterAux& aux = Character({0, 0, 0});
        aux.GetTransform().SetEulerAngles({0, c.from, 0});
        aux.TurnToDir(c.dir, 1);
        Frames(1); // the turn starts in the frame after the call
        Frames(15);
        // The ease is the sine over a quarter period. After 15 frames, half of the 1 second, the
        // turn has covered sin(pi / 4), about 0.707 of its angle: 14.1 of the 20 degrees from 350.
        ExpectYaw(Yaw(aux), c.from + c.turn * std::sin(std::numbers::pi_v<float> / 4), "half-way");
        Frames(20);
        ExpectYaw(Yaw(aux), c.from + c.turn, "done");
        Engine::Object::DestroyImmediate(&aux.GetGameObject());
    }
    CharacterAux& aux = Character({0, 0, 0});
    aux.TurnToDir(90, 0);
    ExpectYaw(Yaw(aux), 0, "not in the call");
    Frames(1);
    ExpectYaw(Yaw(aux), 90, "next frame");
    aux.TurnToPos(-1, 0, 0);
    Frames(1);
    ExpectYaw(Yaw(aux), 270, "towards -X");
    // Unlike the turns, FaceTo acts within the call, so no frame is needed before the check.
    aux.FaceTo({0, 5, 3});
    ExpectYaw(Yaw(aux), 0, "along +Z, height ignored");
    EXPECT_NEAR(aux.GetTransform().EulerAngles().x, 0, 1e-3f);
}

TEST_F(CharacterAuxTest, RunsSetDestinationsAndSpeedsUnderTheTimeScale) {
    Load("flat");
    BattleAux::GenBattleGrid(3, 3, -3, 0, -3, 2, 0);
    CharacterAux& aux = Character({0, 0, 0});
    const Vector3 start = Position();
    Engine::GameObject& target = Engine::GameObject::Create("Target");
    target.GetTransform().SetPosition(start + Vector3{1, 0, 0});

    aux.RunToTarget(&target, 3, 1, 0); // within range, mode 0: nothing
    EXPECT_FALSE(agent->HasPath());
    // The target is 1 ahead on X, nearer than the range of 3, so the agent retreats along the same
    // line to 1 - 3 = -2. Those 2 units in 1 second give the speed of 2.
    aux.RunToTarget(&target, 3, 1, 1); // backs away to 3 from the target
    ExpectNear(agent->Destination(), start + Vector3{-2, 0, 0}, 1e-4f, "backed away");
    EXPECT_FLOAT_EQ(agent->speed, 2);
    ExpectYaw(Yaw(aux), 90, "looks at the target");

    const Vector3 cell = BattleAux::Grid2Pos(3, 1); // (2, 0, -2)
    const float d = Vector3::Distance(start, cell);
    aux.ComeBack(3, 1, 2);
    ExpectNear(agent->Destination(), cell, 1e-5f, "come back");
    EXPECT_FLOAT_EQ(agent->speed, d / 2);
    aux.RunToPosition(3, 1, 2);
    EXPECT_FLOAT_EQ(agent->speed, d / 2);
    aux.SetTimeLineScale(2); // no time line yet: nothing
    EXPECT_EQ(aux.TimeScale(), 1);
    aux.AddTimeLine();
    aux.SetTimeLineScale(2);
    // The scale stretches the duration: 2 seconds at scale 2 become 4, hence d / 4. ComeBack
    // leaves the scale out and stays at d / 2.
    aux.RunToPosition(3, 1, 2);
    EXPECT_FLOAT_EQ(agent->speed, d / 4);
    aux.ComeBack(3, 1, 2);
    EXPECT_FLOAT_EQ(agent->speed, d / 2) << "no time scale";

    aux.GetTransform().SetEulerAngles({0, 90, 0});
    // A yaw of 90 points forward along +X, so -2 leads to X -2. The 2 units in 0.5 seconds need a
    // speed of 4, which shows that the scale of 2 does not enter here either.
    aux.OffsetBySelf(-2, 0.5f);
    ExpectNear(agent->Destination(), start + Vector3{-2, 0, 0}, 1e-4f, "along forward");
    EXPECT_FLOAT_EQ(agent->speed, 4);

    aux.PauseOn();
    EXPECT_EQ(agent->speed, 0);
    // Resuming sets a speed of 5; it does not bring back the 4 from before the pause.
    aux.PauseOff();
    EXPECT_EQ(agent->speed, 5);
    EXPECT_FALSE(agent->IsStopped());

    // No time to run: the agent stands at the destination, its speed untouched.
    agent->speed = 3;
    aux.ComeBack(1, 1, 0);
    ExpectNear(Position(), BattleAux::Grid2Pos(1, 1), 0.1f, "warped");
    EXPECT_EQ(agent->speed, 3);
    // A scale of 0 leaves no time to run, and dividing by it would give an infinite speed, so it
    // warps like a duration of 0.
    aux.SetTimeLineScale(0);
    aux.RunToPosition(3, 3, 1);
    ExpectNear(Position(), BattleAux::Grid2Pos(3, 3), 0.1f, "scale 0 warps");
    EXPECT_TRUE(std::isfinite(agent->speed));
    // Standing on the target: nothing.
    target.GetTransform().SetPosition(Position());
    // At distance 0 there is no direction to back away in, so the agent keeps its speed of 3.
    aux.RunToTarget(&target, 3, 1, 1);
    EXPECT_EQ(agent->speed, 3);
}

TEST_F(CharacterAuxTest, TheWanderRunsWhenTheModelsStartEventArrives) {
    Load("flat");
    BattleAux::GenBattleGrid(3, 3, -3, 0, -3, 2, 0);
    CharacterAux& aux = Character({0, 0, 0});
    // Without a model component: a half-second run at once.
    aux.WanderToPosition(1, 1);
    // No frame passes between the call and this measurement, so both start from the same position.
    const float d = Vector3::Distance(Position(), BattleAux::Grid2Pos(1, 1));
    EXPECT_FLOAT_EQ(agent->speed, d / 0.5f);

    Engine::GameObject& model = Engine::GameObject::Create("Model");
    model.GetTransform().SetParent(&aux.GetTransform(), false);
    auto& modelAux = model.AddComponent<BrixFramework::ModelAux>();
    aux.SetModel(&model);
    // A speed that no run here would set, so an unchanged 1 shows that the run has not begun.
    agent->speed = 1;
    aux.WanderToPosition(3, 3);
    EXPECT_EQ(agent->speed, 1) << "waits for the event";
    // The event's argument is the duration of the run in seconds, by which the distance to the
    // waiting cell is divided.
    modelAux.startwander(2);
    ExpectNear(agent->Destination(), BattleAux::Grid2Pos(3, 3), 1e-5f, "runs to the cell");
    EXPECT_FLOAT_EQ(agent->speed, Vector3::Distance(Position(), BattleAux::Grid2Pos(3, 3)) / 2);
}

TEST_F(CharacterAuxTest, TheFacadeGivesZeroWithoutAModel) {
    CharacterAux& aux = Character({0, 0, 0});
    // Without a model the setters have nothing to write to and must return quietly; the 2 is not
    // kept for the getter below.
    aux.SetFloatParameter("speed", 2);
    aux.PlayAnimator("Run");
    EXPECT_EQ(aux.GetFloatParameter("speed"), 0);
    EXPECT_FALSE(aux.GetBoolParameter("run"));
    EXPECT_EQ(aux.GetIntParameter("n"), 0);
    EXPECT_FALSE(aux.HasParam("speed"));
    aux.AddTimeLine();
    aux.SetTimeLineScale(0.5f);
    EXPECT_EQ(aux.TimeScale(), 0.5f) << "kept without a model";
}

} // namespace
