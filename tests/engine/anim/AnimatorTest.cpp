/*
 * Drives an animator built from one small controller and checks its state machine, event firing,
 * frame timing, resets, clip overrides and look-at pass. The fixture packs the controller text and
 * loads the result before the test body runs, so the tests work on a packed asset. Time moves
 * either by direct Update calls, which make the arithmetic exact, or by whole frames, which also
 * bring in speed, time scale and update mode. Events are read back from a log component on the
 * same game object as the animator.
 */
#include "engine/anim/Animator.h"

#include "AnimFixture.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The defaults keep the start state still: speed 0.5 is not above 2 and mode 2 is not 7.
// Transition order matters too, since the way from Walk to Idle stands before the one to Attack.
constexpr std::string_view kHero = R"({
  "parameters": [{"name": "ToWalk", "type": "trigger"}, {"name": "toIdle", "type": "bool"},
                 {"name": "speed", "type": "float", "default": 0.5}, {"name": "mode", "type": "int", "default": 2}],
  "clips": [
    {"name": "idle", "length": 1, "loop": true, "events": [{"time": 0.5, "function": "footstep"}]},
    {"name": "walk", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "audio", "string": "step"}]},
    {"name": "attack", "length": 1, "events": [{"time": 0, "function": "effect", "string": "start"},
                                              {"time": 0.6, "function": "vocal", "int": 3}]},
    {"name": "wave", "length": 2, "loop": true}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "idle", "tag": "calm"}, {"name": "Walk", "clip": "walk"},
                {"name": "Attack", "clip": "attack"}, {"name": "Hit"}],
     "anyState": [{"to": "Hit", "conditions": [{"parameter": "mode", "mode": "equals", "threshold": 7}]}],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "ToWalk"}], "duration": 0.5},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "toIdle"}]},
       {"from": "Walk", "to": "Attack", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 2}]},
       {"from": "Attack", "to": "Idle", "exitTime": 0.9},
       {"from": "Hit", "to": "Idle", "exitTime": 1}
     ]},
    {"name": "Upper", "ikPass": true, "states": [{"name": "Wave", "clip": "wave"}]}
  ]
})";

class AnimatorTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        Source("anim/Hero.controller", kHero);
        // Loading needs the packed output, so a failed pack stops here; a fatal failure in SetUp
        // also keeps the test body from running.
        ASSERT_EQ(Pack(), 0) << PackOutput();
        controller = Load<AnimatorController>("anim/Hero.controller");
        ASSERT_NE(controller, nullptr);
    }

    Animator& Make(const char* name = "Hero") {
        GameObject& go = GameObject::Create(name);
        // Each call overwrites the log pointer, so after several calls it refers to the object
        // made last.
        log = &go.AddComponent<EventLog>();
        log->Listen({"footstep", "audio", "effect", "vocal"});
        Animator& a = go.AddComponent<Animator>();
        a.SetRuntimeAnimatorController(controller);
        return a;
    }
    static bool In(const Animator& a, const char* state, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    AnimatorController* controller = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, ParametersStatesAndTransitions) {
    Animator& a = Make();
    ASSERT_TRUE(a.IsInitialized());
    std::vector<std::string> names;
    for (const auto& p : a.Parameters()) {
        names.push_back(p.name);
    }
    // Parameters are listed in the order the controller declares them.
    EXPECT_EQ(names, (std::vector<std::string>{"ToWalk", "toIdle", "speed", "mode"}));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.5f);
    EXPECT_EQ(a.GetInteger("mode"), 2);
    EXPECT_EQ(a.LayerCount(), 2);
    const AnimatorStateInfo idle = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_TRUE(idle.IsName("Base Layer.Idle"));
    EXPECT_TRUE(idle.IsTag("calm"));
    EXPECT_EQ(idle.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(idle.loop);
    EXPECT_FLOAT_EQ(idle.length, 1);
    EXPECT_TRUE(In(a, "Wave", 1));

    // A trigger starts the cross-fade and is used up by it; weights follow the fade's normalised time.
    a.SetTrigger("ToWalk");
    // A set trigger reads as true until a transition uses it up.
    EXPECT_TRUE(a.GetBool("ToWalk"));
    // This step only starts the fade. Both the fade and Walk stand at 0 afterwards, so the 0.1 s
    // does not count towards them.
    a.Update(0.1f);
    EXPECT_TRUE(a.IsInTransition(0));
    EXPECT_FALSE(a.GetBool("ToWalk"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Walk"));
    a.Update(0.2f);
    // 0.2 s of a 0.5 s fade is 0.4; Walk's clip is also 0.5 s long, so its own time reads the
    // same.
    EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.4f, 1e-5);
    EXPECT_NEAR(a.GetNextAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-5);
    a.Update(0.3f);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(In(a, "Walk"));
    // Walk has run 0.2 + 0.3 = 0.5 s, one full pass. The normalised time of a looping state goes
    // on to 1 and does not wrap to 0.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5);

    // A bool with a zero-duration transition switches within the step; float conditions compare.
    a.SetFloat("speed", 3);
    // Both ways out of Walk now hold, as speed 3 is above 2; the order in the controller decides.
    a.SetBool("toIdle", true);
    a.Update(0.01f);
    EXPECT_TRUE(In(a, "Idle")); // the first transition that holds wins
    a.SetBool("toIdle", false);

    // Exit time: the clip that does not loop moves on once 0.9 of it has played.
    a.Play("Attack");
    a.Update(0.85f);
    EXPECT_TRUE(In(a, "Attack"));
    // 0.85 + 0.1 = 0.95 is past the exit time of 0.9, and the transition has no duration, so Idle
    // is current within this step.
    a.Update(0.1f);
    EXPECT_TRUE(In(a, "Idle"));

    // Any state: taken from every state but its own target.
    a.SetInteger("mode", 7);
    a.Update(0.01f);
    EXPECT_TRUE(In(a, "Hit"));
    // mode is still 7 here, yet Hit stays current, since its own any-state transition is not taken
    // again.
    a.Update(0.5f);
    EXPECT_TRUE(In(a, "Hit"));
    // Without this reset the any-state condition would still hold in Idle and lead back to Hit.
    a.SetInteger("mode", 0);
    a.Update(0.6f); // a state without a clip lasts a second
    EXPECT_TRUE(In(a, "Idle"));

    // Unknown names are ignored; playing an unknown state keeps the current one.
    a.SetTrigger("nothing");
    a.Play("Nowhere");
    EXPECT_TRUE(In(a, "Idle"));
    // Play takes effect at once, with no Update, and its last argument is a normalised time: 0.5
    // is 0.25 s into Walk.
    a.Play(Animator::StringToHash("Base Layer.Walk"), 0, 0.5f);
    EXPECT_TRUE(In(a, "Walk"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The fade length is in seconds here, so 0.125 s of 0.25 s gives 0.5 below.
    a.CrossFadeInFixedTime("Idle", 0.25f);
    a.Update(0.125f);
    EXPECT_NEAR(a.GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-5);
    a.StopPlayback();
    EXPECT_FALSE(a.IsInTransition(0));
}

TEST_F(AnimatorTest, EventsFireOncePerCrossing) {
    Animator& a = Make();
    struct Step {
        float dt;
        std::vector<std::string> fired;
    };
    // Idle loops over one second with its event at 0.5.
    const Step steps[] = {
        {0.3f, {}},
        {0.3f, {"footstep"}}, // across the boundary
        {0.0f, {}},           // advancing by 0 fires nothing more
        {1.0f, {"footstep"}}, // one loop later
        {2.0f, {"footstep", "footstep"}},
    };
    // The running time reaches 0.3, 0.6, 0.6, 1.6 and 3.6 s. The event falls at 0.5, 1.5, 2.5 and
    // 3.5 s, so the last step crosses it twice and must report both.
    for (const Step& s : steps) {
        log->calls.clear();
        a.Update(s.dt);
        EXPECT_EQ(log->calls, s.fired) << "dt " << s.dt;
    }
    // Playing a state fires its events at the start time on the first advance, even of 0.001 s, once.
    a.Play("Attack", 0, 0);
    log->calls.clear();
    a.Update(0.001f);
    EXPECT_EQ(log->calls, std::vector<std::string>{"effect:start"});
    a.Update(0.001f);
    // Starting at 0.5 skips the event at time 0, so the log gains no second "effect:start".
    a.Play("Attack", 0, 0.5f);
    a.Update(0.001f);
    // Attack passes its event at 0.6 and its exit at 0.9 in one step. The time left over does not
    // carry Idle to its footstep, or the log would hold a third entry.
    a.Update(1.0f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"effect:start", "vocal:3"}));

    // During a cross-fade both states fire.
    a.Play("Idle", 0, 0.4f);
    a.SetTrigger("ToWalk");
    // Starts the fade with Idle at 0.41 s and Walk at 0.
    a.Update(0.01f);
    log->calls.clear();
    // Idle goes from 0.41 to 0.71 s across 0.5, and Walk from 0 to 0.3 s across 0.25. The state
    // being left reports first.
    a.Update(0.3f);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"footstep", "audio:step"}));

    // Through the player loop, at 1/30 s a frame: the idle event fires in exactly one frame.
    a.Play("Idle", 0, 0);
    log->calls.clear();
    // 20 frames are about 0.67 s: past the event at 0.5 but short of the next at 1.5.
    Frames(20);
    EXPECT_EQ(log->Count("footstep"), 1);
}

TEST_F(AnimatorTest, ReceiverlessEventsAndDestroyingHandlersAreHarmless) {
    Animator& a = Make();
    // Taken now because the handler below destroys the animator; after that the test may use the
    // game object but not the animator reference.
    GameObject& go = a.GetGameObject();
    Object::DestroyImmediate(log);
    a.Update(0.6f); // no receiver: a warning
    EventLog& killer = go.AddComponent<EventLog>();
    killer.SetHandler("footstep", [&](const AnimationEvent&) { Object::DestroyImmediate(&a); });
    // Crosses 1.5 s, so the handler destroys the animator while its own Update is still on the
    // stack, and Update must return without touching it again.
    a.Update(1.0f);
    EXPECT_EQ(go.GetComponent<Animator>(), nullptr);
}

TEST_F(AnimatorTest, PlayerLoopStepsBetweenUpdateAndLateUpdateOnItsTime) {
    struct Probe : Behaviour {
        std::string_view TypeName() const override { return "Probe"; }
        Animator* a = nullptr;
        // -1 is no time the animator reports here, so a call that did not run would show.
        float atUpdate = -1, atLate = -1;
        void Update() override { atUpdate = a->GetCurrentAnimatorStateInfo(0).normalizedTime; }
        void LateUpdate() override { atLate = a->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    };
    Animator& a = Make();
    Probe& p = a.GetGameObject().AddComponent<Probe>();
    // Must be set before the first frame, since both probe calls go through this pointer.
    p.a = &a;
    Frames(1);
    // Idle's clip lasts 1 s, so normalised time equals seconds in this test. Update still sees the
    // old time and LateUpdate the advanced one.
    EXPECT_FLOAT_EQ(p.atUpdate, 0);
    EXPECT_NEAR(p.atLate, 1.0f / 30, 1e-6);
    a.SetSpeed(2);
    Frames(1);
    // Speed 2 adds 2/30 to the earlier 1/30.
    EXPECT_NEAR(p.atLate, 3.0f / 30, 1e-6);
    Time::SetTimeScale(0);
    Frames(1);
    EXPECT_NEAR(p.atLate, 3.0f / 30, 1e-6);
    a.updateMode = AnimatorUpdateMode::UnscaledTime;
    Frames(1);
    // With the time scale at 0, unscaled mode still adds 2/30; the animator's speed goes on
    // counting.
    EXPECT_NEAR(p.atLate, 5.0f / 30, 1e-6);
    Time::SetTimeScale(1);
    // Physics mode steps in the physics step, after the late calls, on scaled time.
    a.updateMode = AnimatorUpdateMode::AnimatePhysics;
    Frames(1);
    EXPECT_NEAR(p.atLate, 5.0f / 30, 1e-6);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 7.0f / 30, 1e-6);
    Time::SetTimeScale(0.5f);
    Frames(1);
    // Speed 2 at half the time scale adds 1/30 to 7/30.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 8.0f / 30, 1e-6);
    // The time scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, RebindOnlyWhileActiveAndDisableDropsState) {
    Animator& a = Make();
    GameObject& go = a.GetGameObject();
    a.Play("Walk");
    go.SetActive(false);
    EXPECT_FALSE(a.IsInitialized());
    a.Rebind();
    // A rebind on an inactive object does nothing and is not counted.
    EXPECT_EQ(a.RebindCount(), 0);
    go.SetActive(true);
    EXPECT_TRUE(In(a, "Idle")); // enabling starts over
    a.Play("Walk");
    a.Rebind();
    EXPECT_EQ(a.RebindCount(), 1);
    EXPECT_TRUE(In(a, "Idle"));

    a.keepAnimatorStateOnDisable = true;
    a.Play("Walk");
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(In(a, "Walk"));
    a.SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(a.IsInitialized());
    EXPECT_EQ(a.ParameterCount(), 0);
}

TEST_F(AnimatorTest, OverrideClipIsSeenByEveryAnimatorSharingIt) {
    // The animators are given a plain pointer, so this owner stays in scope for the whole test.
    auto shared = std::make_shared<AnimatorOverrideController>(controller);
    Animator& first = Make("First");
    Animator& second = Make("Second");
    first.SetRuntimeAnimatorController(shared.get());
    second.SetRuntimeAnimatorController(shared.get());
    EXPECT_TRUE(first.HasOverrideController());
    EXPECT_FALSE(Make("Plain").HasOverrideController());
    // One slot for each of the controller's four clips, whether replaced or not.
    EXPECT_EQ(shared->OverridesCount(), 4);
    auto run = std::make_shared<AnimationClip>(3.0f);
    run->SetName("run");
    // Set after both animators took the controller: they see the new clip without being assigned
    // again.
    shared->Set("idle", run.get());
    EXPECT_EQ(shared->Get("idle"), run.get());
    EXPECT_EQ(shared->AnimationClips().front(), run.get());
    for (Animator* a : {&first, &second}) {
        EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 3);
    }
    // A null override brings back the controller's own clip, 1 s long.
    shared->Set("idle", nullptr);
    EXPECT_FLOAT_EQ(first.GetCurrentAnimatorStateInfo(0).length, 1);
    // Re-assigning refreshes: the animator starts over.
    first.Play("Walk");
    first.SetRuntimeAnimatorController(shared.get());
    EXPECT_TRUE(In(first, "Idle"));
}

TEST_F(AnimatorTest, InverseKinematicsPassRecordsTheLookAtGoal) {
    Animator& a = Make();
    int layers = 0;
    log->SetHandler("OnAnimatorIK", [&](const AnimationEvent& e) {
        // Adding 1 makes a call for layer 0 count as well: layer 1 alone gives 2, both layers
        // would give 3.
        layers += e.intParameter + 1;
        a.SetLookAtWeight(1, 0.2f);
        a.SetLookAtPosition({1, 2, 3});
    });
    a.Update(0.1f);
    EXPECT_EQ(layers, 2); // only the layer with the pass: layer 1
    // The call passed two weights; the other three, 1, 0 and 0.5, are its defaults.
    EXPECT_EQ(a.LookAtWeights(), (std::array<float, 5>{1, 0.2f, 1, 0, 0.5f}));
    EXPECT_FLOAT_EQ(a.LookAtPosition().y, 2);
}

} // namespace
