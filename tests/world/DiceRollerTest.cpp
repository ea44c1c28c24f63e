/*
 * Checks a single die by advancing game time and reading its transforms, and then the manager that
 * rolls two dice together. RollDice answers how long the whole roll takes, or -1 when the die
 * cannot roll. The die settles on its face when its duration is over, and its travel round a
 * circle goes on for another half second. Frames are 1/30 s, which is how frame counts turn into
 * the times noted beside them.
 */
#include "world/DiceRoller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"
#include "world/DiceRollerMgr.h"

#include <gtest/gtest.h>

namespace {

using GamePlay::DiceRoller;
using GamePlay::DiceRollerMgr;

class DiceRollerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A fixed seed makes the drawn faces the same on each run.
        Engine::Random::InitState(7);
    }
    // A die of `duration` resting at (0, 0, 5), spinning at 720 degrees a second.
    static DiceRoller& Die(float duration) {
        Engine::GameObject& go = Engine::GameObject::Create("Die");
        go.GetTransform().SetLocalPosition({0, 0, 5});
        Engine::GameObject& cube = Engine::GameObject::Create("Cube");
        // The spin turns this inner part while the face is set on the die's own rotation, so the
        // two can be checked separately.
        cube.GetTransform().SetParent(&go.GetTransform());
        auto& die = go.AddComponent<DiceRoller>();
        die.DurationTime = duration;
        die.RevolutionRadius = 2;
        die.RevolutionSpeed = 3;
        die.RotationSpeed = 720;
        die.DiceTransform = &cube.GetTransform();
        return die;
    }
    static float Angle(Engine::Quaternion a, Engine::Quaternion b) { return Engine::Quaternion::Angle(a, b); }
};

TEST_F(DiceRollerTest, ARollEasesItsSpinShowsItsFaceAndStopsTravellingHalfASecondLater) {
    DiceRoller& die = Die(2);
    // Two seconds of rolling plus the half second of further travel.
    EXPECT_FLOAT_EQ(die.RollDice(4), 2.5f);
    EXPECT_EQ(die.TargetNum, 4);
    Frames(27); // 0.9 s: still spinning fast
    EXPECT_FALSE(die.IsStopping());
    EXPECT_GT(die.CurRotationSpeed(), 300);
    Frames(6); // 1.1 s
    EXPECT_TRUE(die.IsStopping()) << "the spin eases out from 300";
    // 61 frames in all: past the duration of 2, so the face is final, but short of 2.5, so the die
    // still travels.
    Frames(28); // 2.03 s
    EXPECT_LT(Angle(die.GetTransform().LocalRotation(), Engine::Quaternion::Euler({0, 0, 90})), 0.01f)
        << "face 4 up";
    EXPECT_LT(Angle(die.DiceTransform->LocalRotation(), Engine::Quaternion::Identity()), 0.05f)
        << "the spinning part back at rest";
    EXPECT_GT(die.CurRevolutionSpeed(), 0);
    Frames(15); // 2.53 s
    const Engine::Vector3 rest = die.GetTransform().LocalPosition();
    // The travel circle has a radius of 2 round the starting position, so the die comes to rest 2
    // away from (0, 0, 5), not on it.
    EXPECT_NEAR((rest - Engine::Vector3{0, 0, 5}).Magnitude(), 2, 1e-4) << "on its circle";
    Frames(10);
    EXPECT_EQ(die.GetTransform().LocalPosition(), rest) << "no more travel";
}

TEST_F(DiceRollerTest, BadFacesAreDrawnAndInactiveDiceAnswerMinusOne) {
    DiceRoller& die = Die(2);
    // Faces run from 1 to 6, so each of these is replaced by a random one in that range.
    for (int face : {0, 7, -3}) {
        die.RollDice(face);
        EXPECT_GE(die.TargetNum, 1) << face;
        EXPECT_LE(die.TargetNum, 6) << face;
    }
    // A disabled component and an inactive object are separate reasons to refuse, so each is tried
    // with the other condition in order.
    die.SetEnabled(false);
    EXPECT_FLOAT_EQ(die.RollDice(2), -1);
    die.SetEnabled(true);
    die.GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(die.RollDice(2), -1);
}

TEST_F(DiceRollerTest, APairAnswersTheLongerRollOrMinusOneWithoutBothDice) {
    auto& pair = Engine::GameObject::Create("Pair").AddComponent<DiceRollerMgr>();
    pair.leftDiceRoller = &Die(2);
    EXPECT_FLOAT_EQ(pair.StartDiceRoll(3, 5), -1);
    pair.rightDiceRoller = &Die(2.5f);
    // The longer die decides: 2.5 + 0.5 = 3, against 2.5 for the left one.
    EXPECT_FLOAT_EQ(pair.StartDiceRoll(3, 5), 3);
    EXPECT_EQ(pair.leftDiceRoller->TargetNum, 3);
    EXPECT_EQ(pair.rightDiceRoller->TargetNum, 5);
}

} // namespace
