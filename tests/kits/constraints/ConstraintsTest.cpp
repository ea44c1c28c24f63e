#include "engine/core/GameObject.h"
#include "kits/constraints/SmoothLookAtConstraint.h"
#include "kits/constraints/TransformConstraint.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <vector>

using Engine::GameObject;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

class ConstraintsTest : public EngineFixture {
protected:
    Engine::Transform& Target(Vector3 at) {
        Engine::Transform& t = GameObject::Create("Target").GetTransform();
        t.SetPosition(at);
        return t;
    }
};

TEST_F(ConstraintsTest, TransformConstraintFollowsPerAxisLateInTheFrame) {
    Engine::Transform& target = Target({1, 2, 3});
    GameObject& go = GameObject::Create("Follower");
    go.GetTransform().SetPosition({9, 9, 9});
    auto& c = go.AddComponent<TransformConstraint>();
    c.target = &target;
    c.outputPosY = false;
    Frames(1);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(1, 9, 3));

    // Without a target: left alone, or put back where it was when enabled.
    Engine::Object::DestroyImmediate(&target.GetGameObject());
    go.GetTransform().SetPosition({5, 5, 5});
    Frames(1);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(5, 5, 5));
    c.noTargetMode = NoTargetOption::ReturnToDefault;
    Frames(1);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(9, 9, 9));

    // Set by script: the internal target counts, the public one does not.
    Engine::Transform& scripted = Target({-1, 0, 0});
    c.noTargetMode = NoTargetOption::SetByScript;
    c.target = &Target({7, 7, 7});
    c.SetInternalTarget(&scripted);
    Frames(1);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(-1, 9, 0));
}

TEST_F(ConstraintsTest, LookAtTurnsTowardsTheTargetAndSkipsAZeroLook) {
    Engine::Transform& target = Target({10, 0, 0});
    GameObject& go = GameObject::Create("Looker");
    auto& c = go.AddComponent<LookAtConstraint>();
    c.target = &target;
    c.speed = 15; // half way in one 1/30 s frame
    Frames(1);
    EXPECT_NEAR(go.GetTransform().EulerAngles().y, 45, 1e-2);
    c.speed = 1000;
    Frames(1);
    EXPECT_NEAR(go.GetTransform().Forward().x, 1, 1e-4);

    c.interpolation = InterpolationOption::SphericalLimited;
    c.speed = 1; // 90 degrees a second: 3 a frame
    target.SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_NEAR(go.GetTransform().EulerAngles().y, 87, 1e-2);

    c.output = OutputRotationOption::WorldX; // only the pitch is written
    c.interpolation = InterpolationOption::Spherical;
    c.speed = 1000;
    target.SetPosition({0, -10, 0.0001f});
    Frames(1);
    EXPECT_NEAR(go.GetTransform().EulerAngles().x, 90, 0.1);
    EXPECT_NEAR(go.GetTransform().EulerAngles().y, 87, 0.1);

    const Quaternion before = go.GetTransform().Rotation();
    target.SetPosition(go.GetTransform().Position());
    Frames(1);
    EXPECT_EQ(go.GetTransform().Rotation(), before);
}

TEST_F(ConstraintsTest, TheGlideLandsOnTheRestPosition) {
    Engine::Transform& target = Target({0, 0, 100});
    GameObject& go = GameObject::Create("Face");
    auto& c = go.AddComponent<SmoothLookAtConstraint>();
    c.target = &target;
    c.recordInitPosition(); // rest at the origin
    c.SmoothBackTransform({6, 0, 0}, Quaternion::Identity(), 0.1f, 2);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(6, 0, 0));
    std::vector<float> xs;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        xs.push_back(go.GetTransform().Position().x);
    }
    // Blends at 0, 1/3 and 2/3 of the time and a last one at 3/3 + a float's error, then the rest position.
    ASSERT_GE(xs.size(), 5u);
    EXPECT_NEAR(xs[0], 6, 1e-4);
    EXPECT_NEAR(xs[1], 4, 1e-4);
    EXPECT_NEAR(xs[2], 2, 1e-4);
    EXPECT_FLOAT_EQ(xs[5], 0);
    EXPECT_FALSE(c.IsGliding());
    EXPECT_NEAR(go.GetTransform().Forward().z, 1, 1e-3);

    // No time: at the rest position at once. A zero look vector pauses the glide.
    c.SmoothBackTransform({3, 0, 0}, Quaternion::Identity(), 0, 2);
    EXPECT_EQ(go.GetTransform().Position(), Vector3::Zero());
    c.SmoothBackTransform({3, 0, 0}, Quaternion::Identity(), 1, 2);
    target.SetPosition({3, 0, 0});
    Frames(3);
    EXPECT_EQ(go.GetTransform().Position(), Vector3(3, 0, 0));
    EXPECT_TRUE(c.IsGliding());
}

} // namespace
