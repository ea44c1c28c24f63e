/*
 * Builds one scene template from JSON, instantiates it and checks that the stored fields reach the
 * matching components. Registration comes first, then parsing, then a single clone on which the
 * checks run. The values cover numbers, strings, a flag, an object reference, a nested struct, an
 * enum, a colour and a vector.
 */
#include "world/WorldFieldRegistration.h"

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "world/AnimatorTriggerCtrl.h"
#include "world/CharacterLight.h"
#include "world/DayNightEnabler.h"
#include "world/FogVolume.h"
#include "world/SceneAnimationController.h"
#include "world/SceneAnimationMgr.h"
#include "world/SceneAnimationPlayer.h"
#include "world/SceneConfig.h"

#include <gtest/gtest.h>

namespace {

class WorldFieldRegistrationTest : public EngineFixture {};

TEST_F(WorldFieldRegistrationTest, SceneTemplatesCarryTheWorldComponentsWithTheirFields) {
    // Ties the type and field names used in the JSON to the component classes, so it has to run
    // before the template is instantiated.
    BrixFramework::WorldFieldRegistration::Register();
    const Engine::Template stage(nlohmann::json::parse(R"({
        "name": "Stage",
        "components": [{"type": "SceneConfig", "fields": {"BattleHideRoot": {"object": 1}}},
                       {"type": "SceneAnimationController", "fields": {"SceneAniID": 7}}],
        "children": [
          {"name": "Decor", "components": [{"type": "DayNightEnabler", "fields": {"EnableAtMidNight": true}}]},
          {"name": "Bird", "components": [
            {"type": "SceneAnimationPlayer", "fields": {"DelayTime": 0.5, "AniTriggerName": "Fly"}},
            {"type": "AnimatorTriggerCtrl", "fields": {"EnterAniName": "up"}}]},
          {"name": "Mist", "components": [{"type": "FogVolume", "fields": {"transitionDist": 5,
            "fogParam": {"fogMode": 3, "fogStart": 2, "fogEnd": 80, "fogColor": [0.2, 0.4, 0.6, 1]}}}]},
          {"name": "Lamp", "components": [{"type": "CharacterLight", "fields": {"Offset": [0, 2.5, -1]}}]}]})"));
    Engine::GameObject& go = stage.Instantiate();
    auto* config = go.GetComponent<BrixFramework::SceneConfig>();
    ASSERT_NE(config, nullptr);
    // Object 1 is "Decor", counting the root as 0, and the reference must point to the clone's own
    // child.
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
    const auto* mist =
        go.GetTransform().Find("Mist")->GetGameObject().GetComponent<BrixFramework::FogVolume>();
    ASSERT_NE(mist, nullptr);
    EXPECT_FLOAT_EQ(mist->transitionDist, 5);
    // The enum is stored as its number, here 3.
    EXPECT_EQ(mist->fogParam.fogMode, Engine::FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(mist->fogParam.fogDensity, 0.1f) << "left out: the default";
    EXPECT_FLOAT_EQ(mist->fogParam.fogStart, 2);
    EXPECT_FLOAT_EQ(mist->fogParam.fogEnd, 80);
    // The array holds red, green, blue and alpha in that order.
    EXPECT_EQ(mist->fogParam.fogColor, (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
    const auto* lamp =
        go.GetTransform().Find("Lamp")->GetGameObject().GetComponent<BrixFramework::CharacterLight>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->Offset, (Engine::Vector3{0, 2.5f, -1}));
    // The lookup uses the 7 stored in `SceneAniID`, so the field has to be set before the
    // controller is registered under it.
    ASSERT_NE(SceneAnimationMgr::Find(7), nullptr) << "registered under its stored id";
    // Only "Bird" carries animation components below the root, and its two yield a single entry.
    EXPECT_EQ(SceneAnimationMgr::Find(7)->animators.size(), 1u);
}

} // namespace
