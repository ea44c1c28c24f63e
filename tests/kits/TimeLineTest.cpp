/*
 * Checks that a time line slows what lies on its object and below: animators, particles, tweens of
 * those objects and routines waiting on local time. Its scale multiplies with that of a time line
 * further up, and the components' own speeds return when it is reset, disabled or destroyed.
 */
#include "kits/TimeLine.h"

#include "KitsFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "kits/Tween.h"

#include <gtest/gtest.h>

namespace {

using Kits::TimeLine;
using Kits::Tween;

class TimeLineTest : public KitsFixture {
protected:
    void SetUp() override {
        KitsFixture::SetUp();
        root = &Engine::GameObject::Create("Effect");
        child = &Engine::GameObject::Create("Part");
        child->GetTransform().SetParent(&root->GetTransform());
    }
    Engine::GameObject* root = nullptr;
    Engine::GameObject* child = nullptr;
};

TEST_F(TimeLineTest, HalfScaleHalvesAnimatorsParticlesTweensAndWaits) {
    auto& animator = child->AddComponent<Engine::Animator>();
    animator.SetSpeed(2);
    auto& particles = child->AddComponent<Engine::ParticleSystem>();
    auto& line = root->AddComponent<TimeLine>();
    line.SetIndividualTimeScale(0.5f);
    // The animator's own speed is kept as the base: 2 times 0.5 gives 1.
    EXPECT_EQ(animator.Speed(), 1);
    EXPECT_EQ(particles.main.simulationSpeed, 0.5f);

    float scaled = 0;
    float free = 0;
    Tween::LocalMove(child->GetTransform(), {1, 0, 0}, 1)->SetEase(Kits::Ease::Linear);
    // This tween has no target object, so no time line applies and it runs at full speed.
    Tween::To(0, 1, 1, [&](float v) { free = v; })->SetEase(Kits::Ease::Linear);
    bool waited = false;
    // The line and the flag are passed as parameters because captures would die with the temporary
    // lambda, while the routine lives on.
    line.StartRoutine([](TimeLine& l, bool& out) -> Engine::Routine {
        co_await l.WaitForSeconds(0.5f);
        out = true;
    }(line, waited));
    // Two frames are 0.5 s of game time but 0.25 s of local time, so the 0.5 s wait needs four.
    Frames(2);
    scaled = child->GetTransform().LocalPosition().x;
    EXPECT_EQ(scaled, 0.25f);
    EXPECT_EQ(free, 0.5f);
    EXPECT_EQ(line.LocalTime(), 0.25);
    EXPECT_FLOAT_EQ(particles.Time(), 0.25f) << "the particles have run half the game time";
    EXPECT_FALSE(waited);
    Frames(2);
    EXPECT_TRUE(waited);

    // Scale 1 gives the components back their own speed; so does removing the time line.
    line.SetIndividualTimeScale(1);
    EXPECT_EQ(animator.Speed(), 2);
    // Slowed once more, so that the removal has something to undo.
    line.SetIndividualTimeScale(0.25f);
    Engine::Object::DestroyImmediate(&line);
    EXPECT_EQ(animator.Speed(), 2);
    EXPECT_EQ(particles.main.simulationSpeed, 1);
}

TEST_F(TimeLineTest, ScalesNestUnderAParentsScale) {
    auto& rootAnimator = root->AddComponent<Engine::Animator>();
    auto& childAnimator = child->AddComponent<Engine::Animator>();
    auto& outer = root->AddComponent<TimeLine>();
    auto& inner = child->AddComponent<TimeLine>();
    inner.SetIndividualTimeScale(0.5f);
    outer.SetIndividualTimeScale(0.5f);
    EXPECT_EQ(rootAnimator.Speed(), 0.5f);
    // The child is under both time lines: 0.5 times 0.5.
    EXPECT_EQ(childAnimator.Speed(), 0.25f);
    EXPECT_EQ(inner.TimeScale(), 0.25f);

    outer.SetEnabled(false);
    EXPECT_EQ(rootAnimator.Speed(), 1);
    // A disabled time line drops out of the product, leaving the inner 0.5.
    EXPECT_EQ(childAnimator.Speed(), 0.5f);
    EXPECT_EQ(TimeLine::ScaleOf(*child), 0.5f);
}

} // namespace
