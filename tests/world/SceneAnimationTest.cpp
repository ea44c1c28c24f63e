/*
 * Checks that SceneAnimationMgr finds a controller by its SceneAniID and plays or stops the
 * players in that controller's hierarchy. A controller gathers its players and registers its id as
 * it wakes, so the tests build the children first and the controller last. RecordingPlayer logs
 * its calls in a shared list, which shows both their order and the effect of DelayTime.
 */
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "world/SceneAnimationController.h"
#include "world/SceneAnimationMgr.h"
#include "world/SceneEffectPlayer.h"
#include "world/ScenePlayerBase.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records when it plays and stops.
class RecordingPlayer : public ScenePlayerBase {
public:
    void Play() override { calls.push_back("play " + GetGameObject().Name()); }
    void Stop() override { calls.push_back("stop " + GetGameObject().Name()); }
    // Shared by all recording players, so one list gives the order across objects; SetUp empties
    // it to keep tests apart.
    static inline std::vector<std::string> calls;
};

class SceneAnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RecordingPlayer::calls.clear();
    }
    // A group root with a player of `delay` on itself and on an inactive child, then the controller.
    static SceneAnimationController& Group(std::string_view name, int id, float delay) {
        Engine::GameObject& root = Engine::GameObject::Create(name);
        root.AddComponent<RecordingPlayer>().DelayTime = delay;
        Engine::GameObject& child = Engine::GameObject::Create(std::string(name) + "Child");
        child.GetTransform().SetParent(&root.GetTransform());
        // Only the root's player is given the delay. This one keeps the default, which lets a
        // single group show both immediate and delayed playing.
        child.AddComponent<RecordingPlayer>();
        child.SetActive(false);
        root.SetActive(false); // the id is set before the controller wakes
        auto& controller = root.AddComponent<SceneAnimationController>();
        controller.SceneAniID = id;
        root.SetActive(true);
        return controller;
    }
};

TEST_F(SceneAnimationTest, APlayerWithoutDelayPlaysInTheCallAndADelayedOneLaterDespiteAStop) {
    SceneAnimationController& group = Group("Bird", 4, 0.5f);
    ASSERT_EQ(group.animators.size(), 2u) << "inactive children included";
    EXPECT_EQ(SceneAnimationMgr::Find(4), &group);
    SceneAnimationMgr::PlaySceneAnimation(4);
    EXPECT_EQ(RecordingPlayer::calls, std::vector<std::string>{"play BirdChild"});
    // Both players are told to stop, but the root's pending start is not cancelled: "play Bird"
    // still follows after the two stops.
    SceneAnimationMgr::StopScenePlayers(4);
    // The half second runs out between the 14th and the 16th frame, so the list holds three calls
    // here and gains the fourth after two more frames.
    Frames(14);
    EXPECT_EQ(RecordingPlayer::calls.size(), 3u) << "not yet";
    Frames(2);
    EXPECT_EQ(RecordingPlayer::calls,
              (std::vector<std::string>{"play BirdChild", "stop Bird", "stop BirdChild", "play Bird"}));
    SceneAnimationMgr::PlaySceneAnimation(99); // no such group
}

// The second controller takes over id 1. When the first is destroyed, the entry no longer points
// to it and has to stay, or the live group could not be found.
TEST_F(SceneAnimationTest, TheLastControllerAnswersAndOnlyItsOwnDestructionRemovesTheId) {
    SceneAnimationController& first = Group("First", 1, 0);
    SceneAnimationController& second = Group("Second", 1, 0);
    EXPECT_EQ(SceneAnimationMgr::Find(1), &second);
    // Destroyed at once, so the lookup can be checked without stepping a frame.
    Engine::Object::DestroyImmediate(&first.GetGameObject());
    EXPECT_EQ(SceneAnimationMgr::Find(1), &second) << "the older one going away leaves the live one";
    Engine::Object::DestroyImmediate(&second.GetGameObject());
    EXPECT_EQ(SceneAnimationMgr::Find(1), nullptr);
}

TEST_F(SceneAnimationTest, AnEffectPlayerSwitchesItsObject) {
    Engine::GameObject& root = Engine::GameObject::Create("Stage");
    Engine::GameObject& fx = Engine::GameObject::Create("Fx");
    fx.GetTransform().SetParent(&root.GetTransform());
    fx.AddComponent<SceneEffectPlayer>();
    // Switched off before the controller is added, so the player must be gathered from an inactive
    // object, and playing is what turns the object on.
    fx.SetActive(false);
    auto& controller = root.AddComponent<SceneAnimationController>();
    // No id is assigned here; 1 is the default, and it is the id used below.
    EXPECT_EQ(controller.SceneAniID, 1);
    SceneAnimationMgr::PlaySceneAnimation(1);
    EXPECT_TRUE(fx.ActiveSelf());
    SceneAnimationMgr::StopScenePlayers(1);
    EXPECT_FALSE(fx.ActiveSelf());
}

} // namespace
