/*
 * Tests a dial that spreads eight items evenly around a centre and turns the chosen one to slot 0,
 * where it is moved outwards. The first test checks the slot and angle arithmetic on a single
 * rotator. The others go through the manager, which places the items at once or animates them in
 * steps and then calls back. Animated tests note the start time and run frames up to fixed moments
 * between those steps.
 */
#include "GameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "widgets/UICompassRotator.h"
#include "widgets/UICompassRotatorManager.h"

#include <cmath>
#include <gtest/gtest.h>

using Quern::UI::UICompassRotator;
using Quern::UI::UICompassRotatorManager;

namespace {

// The rotators are all added before SyncConfig and the highlight, so both calls work on the
// complete list. Item 2 is placed at once, without animation, and stands 100 units out.
class SlotDialTest : public EngineFixture {
protected:
    // Eight pivots at the dial's centre, each with a picture child; item 2 starts highlighted.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::GameObject& dial = Engine::GameObject::Create("Dial");
        manager = &dial.AddComponent<UICompassRotatorManager>();
        manager->HighlightOffset = 100;
        for (int i = 0; i < 8; ++i) {
            Engine::GameObject& pivot = Engine::GameObject::Create("Item" + std::to_string(i));
            pivot.GetTransform().SetParent(&dial.GetTransform(), false);
            Engine::GameObject::Create("Picture").GetTransform().SetParent(&pivot.GetTransform(), false);
            manager->Rotators.emplace_back(&pivot.AddComponent<UICompassRotator>());
        }
        manager->SyncConfig();
        manager->SetHighlightRotator(2);
    }

    UICompassRotator& Item(int i) { return *manager->Rotators[static_cast<size_t>(i)].Get(); }

    UICompassRotatorManager* manager = nullptr;
};

} // namespace

TEST_F(SlotDialTest, SlotAndAngleArithmetic) {
    UICompassRotator& r = Item(0);
    // Eight slots are 45 degrees apart, counted from 90 here, and results are wrapped to at most
    // 180. Slot 4 gives 90 + 180 = 270, which becomes -90, and slot 7 gives 90 + 315 = 405, which
    // becomes 45.
    r.SetRotInfo(8, 90);
    EXPECT_FLOAT_EQ(r.GetAngleOfSlot(0), 90);
    EXPECT_FLOAT_EQ(r.GetAngleOfSlot(1), 135);
    EXPECT_FLOAT_EQ(r.GetAngleOfSlot(4), -90);
    EXPECT_FLOAT_EQ(r.GetAngleOfSlot(-1), 45);
    EXPECT_FLOAT_EQ(r.GetAngleOfSlot(7), 45);
    r.SetRotInfo(0, 0); // a non-positive count keeps the current one
    EXPECT_EQ(r.NumSlots, 8);
    // The last call kept the count but did set the start angle to 0. The angle is divided by 45
    // and rounded to the nearest slot: 112 / 45 = 2.49 gives 2, and 113 / 45 = 2.51 gives 3.
    EXPECT_EQ(r.GetSlotOfAngle(112), 2);
    EXPECT_EQ(r.GetSlotOfAngle(113), 3);
    EXPECT_EQ(r.GetSlotOfAngle(180), 4);
    EXPECT_EQ(r.GetSlotOfAngle(-180), -4);
    EXPECT_FLOAT_EQ(UICompassRotator::GetUniformAngle(540), 180);
    EXPECT_FLOAT_EQ(UICompassRotator::GetUniformAngle(-190), 170);
    std::vector<int> uniform;
    for (int s = -9; s <= 9; ++s) {
        uniform.push_back(r.GetUniformSlot(s));
    }
    // Eight slots wrap into -3 to 4, so -4 becomes 4 and 5 becomes -3. Five slots wrap into -2 to
    // 2, which turns 3 into -2.
    EXPECT_EQ(uniform, (std::vector<int>{-1, 0, 1, 2, 3, 4, -3, -2, -1, 0, 1, 2, 3, 4, -3, -2, -1, 0, 1}));
    r.SetRotInfo(5, 0);
    EXPECT_EQ(r.GetUniformSlot(3), -2);
    EXPECT_EQ(r.GetUniformSlot(2), 2);
}

TEST_F(SlotDialTest, ImmediateArrangementPutsNeighboursAroundTheChosenItem) {
    for (int i = 0; i < 8; ++i) {
        // For item 3 this is (3 - 2 + 12) % 8 = 5, less 4 is 1, negated to -1. Adding 8 keeps the
        // operand of % positive for items 0 and 1.
        const int expected = -(((i - 2 + 8 + 4) % 8) - 4); // wrapped offset from item 2, negated
        const int slot = manager->GetRotatorSlot(i);
        // The opposite item stands at 180 degrees, which reads back as slot 4 or -4.
        EXPECT_EQ(std::abs(expected) == 4 ? std::abs(slot) : slot, std::abs(expected) == 4 ? 4 : expected)
            << i;
    }
    EXPECT_NEAR(Item(2).GetTransform().LocalPosition().x, 100, 1e-3);
    EXPECT_TRUE(Item(3).IsAtNormalPos());
    // The picture is turned back to stay upright.
    const float z = Item(3).GetTransform().LocalEulerAngles().z;
    const float pictureZ = Item(3).GetTransform().GetChild(0).LocalEulerAngles().z;
    // The two turns must cancel, and their sum may come out as 0 or as a full 360, so it is
    // reduced first.
    EXPECT_NEAR(std::fmod(z + pictureZ, 360.0f), 0, 1e-3);
    EXPECT_EQ(manager->GetRotatorSlot(99), manager->GetRotatorSlot(7)); // clamped
}

TEST_F(SlotDialTest, AnimatedHighlightMovesBackTurnsAndMovesOut) {
    int calls = 0;
    const double start = Engine::Time::TimeExact();
    manager->HighlightRotator(5, [&] { ++calls; });
    // The phases end at 0.6, 1.7 and 2.3 s, and each check comes a little later. At 1.8 s the turn
    // is done but the callback has to wait for the move outwards.
    RunTo(start, 0.65); // 0.1 s delay and 0.5 s back
    EXPECT_TRUE(Item(2).IsAtNormalPos());
    EXPECT_EQ(Item(2).GetSlot(), 0);
    RunTo(start, 1.8); // then 0.1 s and 1 s of turning
    EXPECT_EQ(Item(5).GetSlot(), 0);
    EXPECT_EQ(Item(4).GetSlot(), 1);
    EXPECT_EQ(Item(6).GetSlot(), -1);
    EXPECT_EQ(calls, 0);
    RunTo(start, 2.45); // then 0.1 s and 0.5 s out
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager->IsAnimating());
    const Engine::Vector3 out = Item(5).GetTransform().LocalPosition();
    EXPECT_NEAR(out.Magnitude(), 100, 1e-2);
    RunTo(start, 3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SlotDialTest, ItemAtSlotZeroMovesNothingAndAReplacedAnimationCallsBack) {
    int first = 0, second = 0;
    // Item 2 is already at slot 0, so the callback runs inside the call, before a frame has
    // passed.
    manager->HighlightRotator(2, [&] { ++first; });
    EXPECT_EQ(first, 1);
    EXPECT_NEAR(Item(2).GetTransform().LocalPosition().x, 100, 1e-3);

    manager->HighlightRotator(6, [&] { ++first; });
    const double start = Engine::Time::TimeExact();
    // One second in, the dial is in the middle of its turn, which lasts from 0.7 to 1.7 s. The
    // replacing animation must still bring the items exactly onto their slots from there.
    RunTo(start, 1.0);
    manager->HighlightRotator(0, [&] { ++second; });
    EXPECT_EQ(first, 2); // called at once when replaced
    RunTo(start, 4.0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Item(0).GetSlot(), 0);
    EXPECT_EQ(Item(1).GetSlot(), -1);
    EXPECT_EQ(Item(7).GetSlot(), 1);
}
