#include "AnimFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/ComponentFieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A component with a float field, registered as templates see it.
class Glow : public Behaviour {
public:
    std::string_view TypeName() const override { return "Glow"; }
    float intensity = 0.25f;
};

// "Arm" moves along x, turns about y and grows by steps; "Glow.intensity" rises; clips "x10", "x20" and
// "x40" hold x at 10, 20 and 40; "nudge" moves x from 0 to 4 over its second, for an additive layer.
constexpr std::string_view kRig = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Hit", "type": "trigger"}],
  "clips": [
    {"name": "move", "length": 2, "curves": [
      {"path": "Arm", "property": "position", "times": [0, 2], "values": [0, 1, 0, 8, 1, 0]},
      {"path": "Arm", "property": "rotation", "times": [0, 2], "values": [0, 0, 0, 1, 0, 0.70710678, 0, 0.70710678]},
      {"path": "Arm", "property": "scale", "interpolation": "step", "times": [0, 1], "values": [1, 1, 1, 2, 2, 2]},
      {"path": "", "property": "Glow.intensity", "times": [0, 2], "values": [0, 1]}]},
    {"name": "spin", "length": 1, "loop": true, "curves": [
      {"path": "Arm/Hand", "property": "position", "interpolation": "cubic", "times": [0, 1],
       "values": [0, 0, 0, 0, 0, 0, 3, 0, 0,  0, 0, 0, 1, 0, 0, 0, 0, 0]}]},
    {"name": "x10", "length": 1, "loop": true, "curves": [{"path": "Arm", "property": "position", "times": [0], "values": [10, 0, 0]}]},
    {"name": "x20", "length": 1, "loop": true, "curves": [{"path": "Arm", "property": "position", "times": [0], "values": [20, 0, 0]}]},
    {"name": "x40", "length": 1, "loop": true, "curves": [{"path": "Arm", "property": "position", "times": [0], "values": [40, 0, 0]}]},
    {"name": "nudge", "length": 1, "loop": true, "curves": [
      {"path": "Arm", "property": "position", "times": [0, 1], "values": [0, 0, 0, 4, 0, 0]},
      {"path": "Arm", "property": "rotation", "times": [0, 1], "values": [0, 0, 0, 1, 0, 0.70710678, 0, 0.70710678]}]}
  ],
  "layers": [
    {"states": [{"name": "Move", "clip": "move"}, {"name": "Spin", "clip": "spin"},
                {"name": "A", "clip": "x10"}, {"name": "B", "clip": "x20"}, {"name": "C", "clip": "x40"},
                {"name": "Rest"}],
     "transitions": [
       {"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 1, "interruptible": true},
       {"from": "B", "to": "C", "conditions": [{"parameter": "Hit"}], "duration": 1},
       {"from": "C", "to": "A", "conditions": [{"parameter": "Go"}], "duration": 1}
     ]},
    {"name": "Over", "weight": 0.5, "states": [{"name": "Off"}, {"name": "Twenty", "clip": "x20"}]},
    {"name": "Add", "blending": "additive", "weight": 0, "states": [{"name": "Nudge", "clip": "nudge"}]}
  ]
})";

class AnimatorPoseTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        auto& glow = ComponentFieldRegistry::RegisterType<Glow>("Glow");
        if (glow.fields.empty()) {
            ComponentFieldRegistry::AddField(glow, "intensity", &Glow::intensity);
        }
        Source("anim/Rig.controller", kRig);
        ASSERT_EQ(Pack(), 0) << PackOutput();
        controller = Load<AnimatorController>("anim/Rig.controller");
        ASSERT_NE(controller, nullptr);
    }

    Animator& Make() {
        GameObject& go = GameObject::Create("Rig");
        glow = &go.AddComponent<Glow>();
        GameObject& arm = GameObject::Create("Arm");
        arm.GetTransform().SetParent(&go.GetTransform(), false);
        arm.GetTransform().SetLocalPosition({0, 5, 0});
        GameObject& hand = GameObject::Create("Hand");
        hand.GetTransform().SetParent(&arm.GetTransform(), false);
        this->arm = &arm.GetTransform();
        this->hand = &hand.GetTransform();
        Animator& a = go.AddComponent<Animator>();
        a.SetRuntimeAnimatorController(controller);
        return a;
    }
    float X() const { return arm->LocalPosition().x; }

    AnimatorController* controller = nullptr;
    Glow* glow = nullptr;
    Transform* arm = nullptr;
    Transform* hand = nullptr;
};

TEST_F(AnimatorPoseTest, CurvesPoseTransformsAndFields) {
    Animator& a = Make();
    a.Play("Move");
    struct Case {
        float advance;
        float x, yaw, scale, intensity;
    };
    // Linear position and field, slerped rotation, step scale; held at the end of a clip that does not loop.
    const Case cases[] = {{0, 0, 0, 1, 0},
                          {0.5f, 2, 22.5f, 1, 0.25f},
                          {0.5f, 4, 45, 2, 0.5f},
                          {1, 8, 90, 2, 1},
                          {3, 8, 90, 2, 1}};
    for (const Case& c : cases) {
        a.Update(c.advance);
        SCOPED_TRACE(a.GetCurrentAnimatorStateInfo(0).normalizedTime);
        EXPECT_NEAR(X(), c.x, 1e-4);
        EXPECT_NEAR(arm->LocalPosition().y, 1, 1e-5);
        EXPECT_NEAR(arm->LocalEulerAngles().y, c.yaw, 1e-2);
        EXPECT_FLOAT_EQ(arm->LocalScale().x, c.scale);
        EXPECT_NEAR(glow->intensity, c.intensity, 1e-5);
    }
    // Cubic keys: value 0 with out-tangent 3, then value 1 with in-tangent 0; the clip loops.
    a.Play("Spin", 0, 0.5f);
    a.Update(0);
    // h00 * 0 + h10 * 3 + h01 * 1 at s = 0.5: 0.125 * 3 + 0.5
    EXPECT_NEAR(hand->LocalPosition().x, 0.875f, 1e-5);
    a.Update(0.75f); // 1.25 s: wraps to 0.25 s
    EXPECT_NEAR(hand->LocalPosition().x, 0.140625f * 3 + 0.15625f, 1e-5);
    // Move no longer plays: its properties are back to their defaults.
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(arm->LocalPosition().y, 5);
    EXPECT_FLOAT_EQ(arm->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(glow->intensity, 0.25f);
    a.Play("Move", 0, 0.5f);
    a.Update(0);
    EXPECT_NEAR(X(), 4, 1e-4);
    a.Rebind();
    EXPECT_FLOAT_EQ(X(), 0) << "a rebind puts the animated properties back first";
    EXPECT_FLOAT_EQ(hand->LocalPosition().x, 0);
}

TEST_F(AnimatorPoseTest, CrossFadesBlendAndCanBeInterrupted) {
    Animator& a = Make();
    a.Play("A");
    a.Update(0);
    EXPECT_FLOAT_EQ(X(), 10);
    a.CrossFadeInFixedTime("B", 1);
    a.Update(0.25f);
    EXPECT_NEAR(X(), 12.5f, 1e-4);
    // A call during the fade fades on from the pose reached, with B as the current state.
    a.CrossFadeInFixedTime("C", 1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("C"));
    a.Update(0.5f);
    EXPECT_NEAR(X(), 12.5f + (40 - 12.5f) * 0.5f, 1e-4);
    a.Update(0.5f);
    EXPECT_FLOAT_EQ(X(), 40);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
    EXPECT_FALSE(a.IsInTransition(0));

    // A to B is interruptible: B's transition to C takes over mid-fade. C to A is not: a trigger set
    // during it waits for the fade to end.
    a.Play("A");
    a.SetTrigger("Go");
    a.Update(0.5f);
    EXPECT_NEAR(X(), 10, 1e-4) << "the transition starts on this step";
    a.Update(0.5f);
    EXPECT_NEAR(X(), 15, 1e-4);
    a.SetTrigger("Hit");
    a.Update(0.25f);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("C"));
    EXPECT_NEAR(X(), 15, 1e-4) << "the interrupting fade starts from the pose reached";
    a.Update(0.5f);
    EXPECT_NEAR(X(), 15 + 25 * 0.5f, 1e-4);
    a.Update(0.5f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("C"));
    a.SetTrigger("Go");
    a.Update(0.25f);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("A"));
    a.SetTrigger("Go");
    a.Update(0.25f);
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("A")) << "C to A is not interruptible";
    EXPECT_NEAR(X(), 40 - 30 * 0.25f, 1e-4);
}

TEST_F(AnimatorPoseTest, LayerWeightsOverrideAndAdd) {
    Animator& a = Make();
    a.Play("A");
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 0.5f);
    struct Case {
        const char* over; // state of the override layer
        float overWeight, addWeight, addTime;
        float x, yaw;
    };
    const Case cases[] = {
        {"Off", 0.5f, 0, 0, 10, 0},           // a layer state without curves leaves the pose below
        {"Twenty", 0.5f, 0, 0, 15, 0},        // halfway from 10 to 20
        {"Twenty", 1, 0, 0, 20, 0},           // all the way
        {"Twenty", 0, 1, 0.5f, 12, 45},       // weight 0 counts for nothing; the difference at 0.5 s added
        {"Twenty", 1, 0.5f, 0.5f, 21, 22.5f}, // half of it, over the override
        {"Off", 0.5f, 1, 0, 10, 0},           // at its first keys an additive layer adds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.over) + " " + std::to_string(c.overWeight) + " " +
                     std::to_string(c.addWeight));
        a.Play(c.over, 1, 0);
        a.Play("Nudge", 2, c.addTime);
        a.SetLayerWeight(1, c.overWeight);
        a.SetLayerWeight(2, c.addWeight);
        a.Update(0);
        EXPECT_NEAR(X(), c.x, 1e-4);
        EXPECT_NEAR(arm->LocalEulerAngles().y, c.yaw, 1e-2);
    }
    a.SetLayerWeight(0, 0);
    a.Update(0);
    EXPECT_FLOAT_EQ(X(), 10) << "the base layer always counts fully";
}

} // namespace
