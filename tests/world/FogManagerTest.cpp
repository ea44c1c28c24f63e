/*
 * Checks how the static FogManager blends the scene's fog, the FogVolume boxes around a position
 * and the global factor, tint and minimum distances into RenderSettings. A test drives it by
 * passing a position to UpdateFogParam, or by stepping frames with an enabled FogProxy, and reads
 * the outcome through ExpectFog. Without an active proxy a new factor or tint takes effect inside
 * the call; with one, a new factor waits for the proxy's next frame. Unless a test sets its own,
 * the expected numbers start from a scene fog of 0 to 300 in 0.5 grey.
 */
#include "world/FogManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "entity/EntityController.h"
#include "support/EngineFixture.h"
#include "world/FogProxy.h"
#include "world/FogVolume.h"

#include <gtest/gtest.h>

namespace {

using BrixFramework::FogManager;
using BrixFramework::FogParam;
using BrixFramework::FogProxy;
using BrixFramework::FogVolume;
using Engine::Color;
using Engine::RenderSettings;

class FogManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::SceneManager::CreateScene("Main", Engine::LoadSceneMode::Single);
    }

    // A volume box of centre 0 and size (100, 10, 100) at `at`, red fog from `start` to `end`.
    static FogVolume& Volume(Engine::Vector3 at, float start = 10, float end = 100,
                             Color colour = {1, 0, 0, 1}) {
        Engine::GameObject& go = Engine::GameObject::Create("Volume");
        go.GetTransform().SetPosition(at);
        // Half of 100 puts the side faces 50 units from the centre, and the weights in the tests
        // are worked out from the distance to those faces.
        go.AddComponent<Engine::BoxCollider>().SetSize({100, 10, 100});
        auto& volume = go.AddComponent<FogVolume>();
        volume.fogParam.fogStart = start;
        volume.fogParam.fogEnd = end;
        volume.fogParam.fogColor = colour;
        volume.Validate();
        return volume;
    }

    // The blend is float arithmetic, so everything is compared with a tolerance. The 1e-3 on the
    // end is still far finer than the 0.03 between a skipped and a written value in the threshold
    // test.
    static void ExpectFog(float start, float end, Color c) {
        EXPECT_NEAR(RenderSettings::fogStartDistance, start, 1e-4);
        EXPECT_NEAR(RenderSettings::fogEndDistance, end, 1e-3);
        EXPECT_NEAR(RenderSettings::fogColor.r, c.r, 1e-5);
        EXPECT_NEAR(RenderSettings::fogColor.g, c.g, 1e-5);
        EXPECT_NEAR(RenderSettings::fogColor.b, c.b, 1e-5);
        EXPECT_NEAR(RenderSettings::fogColor.a, c.a, 1e-5);
    }
};

// For these points the weight is the distance inside the closer side face divided by 20, capped at
// 1, and the scene fog takes the rest. At x = 45 that is 5 / 20 = 0.25, so the end is 0.25 * 100 +
// 0.75 * 300 = 250 and red is 0.25 * 1 + 0.75 * 0.5 = 0.625.
TEST_F(FogManagerTest, VolumeWeightsRiseOverTheTransitionInsideTheBoxAndIgnoreHeight) {
    FogVolume& volume = Volume({0, 0, 0});
    auto& box = *volume.GetGameObject().GetComponent<Engine::BoxCollider>();
    EXPECT_FALSE(box.IsEnabled()) << "the box is a shape only";
    EXPECT_TRUE(box.isTrigger);
    const struct {
        Engine::Vector3 pos;
        float start, end;
        Color colour;
    } cases[] = {
        {{0, 0, 0}, 10, 100, {1, 0, 0, 1}},                   // weight 1: the scene fog gets no share
        {{0, 500, 0}, 10, 100, {1, 0, 0, 1}},                 // the height is not tested
        {{45, 0, 0}, 2.5f, 250, {0.625f, 0.375f, 0.375f, 1}}, // 5 from the face: 0.25
        {{0, 0, -40}, 5, 200, {0.75f, 0.25f, 0.25f, 1}},      // 10 from the face: 0.5
        {{50, 0, 0}, 0, 300, {0.5f, 0.5f, 0.5f, 1}},          // on the face: outside
        {{80, 0, 0}, 0, 300, {0.5f, 0.5f, 0.5f, 1}},
    };
    // The cases run in order against one manager, so the outside positions at the end also show
    // that the volume's share is dropped again.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
        FogManager::UpdateFogParam(c.pos);
        ExpectFog(c.start, c.end, c.colour);
    }
    EXPECT_EQ(RenderSettings::fogMode, Engine::FogMode::Linear) << "blended fog is linear";
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.1f);
}

// Two full weights leave each volume with half: the start is (10 + 30) / 2 = 20 and the end (100 +
// 200) / 2 = 150. The scene fog comes back at x = -45, where the weights add up to just 0.25.
TEST_F(FogManagerTest, OverlappingVolumesAreAveragedWithoutTheSceneFog) {
    Volume({0, 0, 0}, 10, 100, {1, 0, 0, 1});
    Volume({20, 0, 0}, 30, 200, {0, 0, 1, 1});
    FogManager::UpdateFogParam({10, 0, 0}); // weight 1 in both
    ExpectFog(20, 150, {0.5f, 0, 0.5f, 1});
    // The second box spans x from -30 to 70, so this point lies outside it.
    FogManager::UpdateFogParam({-45, 0, 0}); // 0.25 in the first, 0 in the second
    ExpectFog(2.5f, 250, {0.625f, 0.375f, 0.375f, 1});
}

TEST_F(FogManagerTest, FactorTintAndMinimumDistancesShapeTheBlend) {
    // The factor scales the distances and leaves the colour alone: 300 * 0.5 = 150.
    FogManager::SetGlobalFogFactor(0.5f);
    ExpectFog(0, 150, {0.5f, 0.5f, 0.5f, 1});
    FogManager::SetGlobalFogMinDist(4, 40);
    EXPECT_FLOAT_EQ(FogManager::MinFogStartDist(), 4);
    // 300 * 0.1 = 30 falls below 40, and the start of 0 below 4, so both are raised. The minimum
    // has to come after the factor: applied first, it would let the end drop to 30.
    FogManager::SetGlobalFogFactor(0.1f);
    ExpectFog(4, 40, {0.5f, 0.5f, 0.5f, 1}); // never below the minimum distances
    // The tint multiplies channel by channel, so green and blue become 0.5 * 0.5 = 0.25.
    FogManager::SetGlobalFogTint({1, 0.5f, 0.5f, 1});
    ExpectFog(4, 40, {0.5f, 0.25f, 0.25f, 1});
    // The minimums have floors of their own, 0 for the start and 1 for the end.
    FogManager::SetGlobalFogMinDist(-3, 0.5f);
    EXPECT_FLOAT_EQ(FogManager::MinFogStartDist(), 0);
    EXPECT_FLOAT_EQ(FogManager::MinFogEndDist(), 1);
    FogManager::ResetGlobalFogMinDist();
    EXPECT_FLOAT_EQ(FogManager::MinFogEndDist(), 20);
}

// A new blend is compared with what the manager last wrote, not with RenderSettings; otherwise the
// planted 1234 would be replaced at the first change, however small.
TEST_F(FogManagerTest, WritesOnlyPastTheThresholds) {
    FogManager::UpdateFogParam({0, 0, 0});
    RenderSettings::fogEndDistance = 1234;   // a write shows as this being replaced
    FogManager::SetGlobalFogFactor(1.0003f); // end moves by 0.09
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 1234);
    // A skipped blend does not become the new reference: 300.12 is 0.12 from the written 300 but
    // only 0.03 from the skipped 300.09. Small steps therefore get through once they add up.
    FogManager::SetGlobalFogFactor(1.0004f); // 0.12
    EXPECT_NEAR(RenderSettings::fogEndDistance, 300.12f, 1e-3);
    RenderSettings::fogEndDistance = 1234;
    FogManager::SetGlobalFogTint({1, 1, 0.995f, 1}); // colour moves by 0.0025
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 1234);
    FogManager::SetGlobalFogTint({1, 1, 0.97f, 1}); // 0.015
    EXPECT_NEAR(RenderSettings::fogColor.b, 0.485f, 1e-5);
}

TEST_F(FogManagerTest, TheProxyBlendsWhenMovedHalfAUnitOrAfterAChangeAndHandsOver) {
    Volume({0, 0, 0});
    Engine::GameObject& viewer = Engine::GameObject::Create("Viewer");
    viewer.GetTransform().SetPosition({45, 0, 0});
    auto& proxy = viewer.AddComponent<FogProxy>();
    EXPECT_EQ(FogManager::ActiveProxy(), &proxy);
    Frames(1);
    ExpectFog(2.5f, 250, {0.625f, 0.375f, 0.375f, 1});
    // 4.6 inside the face would give a weight of 0.23, but a move this short keeps the old blend.
    viewer.GetTransform().SetPosition({45.4f, 0, 0});
    Frames(1);
    ExpectFog(2.5f, 250, {0.625f, 0.375f, 0.375f, 1}); // 0.4 from the last blend
    FogManager::SetGlobalFogFactor(2);                 // left to the proxy's next frame
    ExpectFog(2.5f, 250, {0.625f, 0.375f, 0.375f, 1});
    Frames(1);
    // The weight 4.6 / 20 = 0.23 gives a start of 2.3 and an end of 0.23 * 100 + 0.77 * 300 = 254,
    // and the factor doubles both.
    ExpectFog(4.6f, 508, {0.615f, 0.385f, 0.385f, 1}); // blends standing still at 45.4

    Engine::GameObject& other = Engine::GameObject::Create("Other");
    auto& second = other.AddComponent<FogProxy>();
    EXPECT_EQ(FogManager::ActiveProxy(), &second);
    EXPECT_FALSE(proxy.IsEnabled()) << "the previous proxy is switched off";
    // Switching off the active proxy leaves none; the earlier one is not brought back.
    second.SetEnabled(false);
    EXPECT_EQ(FogManager::ActiveProxy(), nullptr);
}

// Forced fog is written as it stands. The tint would have turned its green into 0.5, and the
// factor of 0.5 its distances into 3.5 and 35.
TEST_F(FogManagerTest, ForcedFogReplacesEverythingAndLeavingItWritesTheBlendAgain) {
    FogManager::UpdateFogParam({0, 0, 0});
    FogParam forced;
    forced.fogMode = Engine::FogMode::Exponential;
    forced.fogDensity = 0.3f;
    forced.fogStart = 7;
    forced.fogEnd = 70;
    forced.fogColor = {0, 1, 0, 1};
    FogManager::SetGlobalFogTint({1, 0.5f, 0.5f, 1});
    FogManager::EnableForcedFogParam(forced);
    ExpectFog(7, 70, {0, 1, 0, 1});
    EXPECT_EQ(RenderSettings::fogMode, Engine::FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0.3f);
    RenderSettings::fogEndDistance = 1234;
    FogManager::UpdateFogParam({100, 0, 0});
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 1234) << "moving changes nothing";
    // Unlike a move, a factor change writes the forced fog out again, so 1234 gives way to 70.
    FogManager::SetGlobalFogFactor(0.5f);
    ExpectFog(7, 70, {0, 1, 0, 1});
    FogManager::SetGlobalFogFactor(1);
    // The blend that returns is the plain scene fog, as there is no volume here, with the tint set
    // earlier still in force.
    FogManager::DisableForcedFogParam();
    ExpectFog(0, 300, {0.5f, 0.25f, 0.25f, 1});
    EXPECT_EQ(RenderSettings::fogMode, Engine::FogMode::Linear);
}

TEST_F(FogManagerTest, AnActiveSceneChangeSavesTheScenesFog) {
    RenderSettings::fogColor = {0.2f, 0.4f, 0.6f, 1};
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 55;
    FogManager::GetGlobalFogFactor(); // the manager is in use before the change
    Engine::SceneManager::SetActiveScene(Engine::SceneManager::CreateScene("Other"));
    // Clears the live settings, so the fog expected below can only come from the copy taken at the
    // scene change.
    RenderSettings::Reset();
    FogManager::ScheduleUpdate();
    ExpectFog(5, 55, {0.2f, 0.4f, 0.6f, 1});
}

TEST_F(FogManagerTest, TheLocalPlayersEntityCarriesTheFogProxyWhileItIsTheLocalPlayer) {
    Engine::GameObject& hero = Engine::GameObject::Create("Hero");
    auto& entity = hero.AddComponent<Quern::Entity::EntityController>();
    const size_t before = FogProxy::Registered().size();
    entity.SetIsLocalPlayer(true);
    // Repeating the same value must not add a second proxy, which the count below would show.
    entity.SetIsLocalPlayer(true);
    ASSERT_NE(hero.GetComponent<FogProxy>(), nullptr);
    EXPECT_EQ(FogProxy::Registered().size(), before + 1);
    entity.SetIsLocalPlayer(false);
    Frames(1);
    EXPECT_EQ(hero.GetComponent<FogProxy>(), nullptr);
    EXPECT_EQ(FogProxy::Registered().size(), before);
}

} // namespace
