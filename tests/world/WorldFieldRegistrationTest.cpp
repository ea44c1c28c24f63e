#include "world/WorldFieldRegistration.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "world/AnimatorTriggerCtrl.h"
#include "world/DayNightEnabler.h"
#include "world/SceneAnimationController.h"
#include "world/SceneAnimationMgr.h"
#include "world/SceneAnimationPlayer.h"
#include "world/SceneConfig.h"

#include <gtest/gtest.h>

namespace {

class WorldFieldRegistrationTest : public EngineFixture {};

TEST_F(WorldFieldRegistrationTest, SceneTemplatesCarryTheWorldComponentsWithTheirFields) {
    BrixFramework::WorldFieldRegistration::Register();
    const Engine::Template stage(nlohmann::json::parse(R"({
        "name": "Stage",
        "components": [{"type": "SceneConfig", "fields": {"BattleHideRoot": {"object": 1}}},
                       {"type": "SceneAnimationController", "fields": {"SceneAniID": 7}}],
        "children": [
          {"name": "Decor", "components": [{"type": "DayNightEnabler", "fields": {"EnableAtMidNight": true}}]},
          {"name": "Bird", "components": [
            {"type": "SceneAnimationPlayer", "fields": {"DelayTime": 0.5, "AniTriggerName": "Fly"}},
            {"type": "AnimatorTriggerCtrl", "fields": {"EnterAniName": "up"}}]}]})"));
    Engine::GameObject& go = stage.Instantiate();
    auto* config = go.GetComponent<BrixFramework::SceneConfig>();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->BattleHideRoot.Get(), &go.GetTransform().Find("Decor")->GetGameObject());
    EXPECT_TRUE(go.GetTransform()
                    .Find("Decor")
                    ->GetGameObject()
                    .GetComponent<BrixFramework::DayNightEnabler>()
                    ->EnableAtMidNight);
    Engine::GameObject& bird = go.GetTransform().Find("Bird")->GetGameObject();
    EXPECT_FLOAT_EQ(bird.GetComponent<SceneAnimationPlayer>()->DelayTime, 0.5f);
    EXPECT_EQ(bird.GetComponent<SceneAnimationPlayer>()->AniTriggerName, "Fly");
    EXPECT_EQ(bird.GetComponent<AnimatorTriggerCtrl>()->EnterAniName, "up");
    ASSERT_NE(SceneAnimationMgr::Find(7), nullptr) << "registered under its stored id";
    EXPECT_EQ(SceneAnimationMgr::Find(7)->animators.size(), 1u);
}

} // namespace
