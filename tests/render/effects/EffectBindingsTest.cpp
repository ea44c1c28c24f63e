/*
 * Drives the effect factory and a controller from Lua chunks, then checks the outcome from both
 * sides: strings the script returns, and pool state read directly in C++. The fixture creates a
 * script state once the services are up and drops it before they go down. Script globals such as
 * got therefore carry over between the chunks of one test.
 */
#include "kits/TemplatePool.h"
#include "support/BoundLuaState.h"
#include "support/ServicesFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using BrixFramework::EffectFactory;

// The effect factory and controller driven by a real script.
class EffectBindingsTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        lua.emplace(BoundLuaState::Probe([](Engine::LuaRegistrar&) {}));
    }
    void TearDown() override {
        // The script state goes first because its globals still refer to effects made through the
        // services.
        lua.reset();
        ServicesFixture::TearDown();
    }
    std::optional<BoundLuaState> lua;
};

TEST_F(EffectBindingsTest, ScriptsPreloadSpawnAndSetParameters) {
    // got is a global on purpose: the callback runs during a later frame, and later chunks read
    // it.
    lua->Lua("local F = BrixFramework.EffectFactory\n"
             "F.Init()\n"
             "F.Preload({'Effects/Spark.prefab', 'Effects/Smoke.prefab'})\n"
             "F.CreateEffectAsync('Effects/Spark.prefab', function(c) got = c end)");
    Frames(10);
    ASSERT_NE(EffectFactory::FindPool("Effects/Smoke.prefab"), nullptr);
    EXPECT_TRUE(EffectFactory::FindPool("Effects/Smoke.prefab")->spawned.empty());
    // Length 3 doubled by two loops gives 6. The unknown parameter name raises no error, or the
    // chunk would not reach its return.
    EXPECT_EQ(lua->Lua("got.length = 3\n"
                       "got.loopTimes = 2\n"
                       "got:SetParam('curveHeight', 4)\n"
                       "got:SetParam('unknown', 1)\n"
                       "return got.length .. ' ' .. got.loopTimes .. ' ' .. got.curveHeight"),
              "6 2 4");
    EXPECT_NE(lua->Error("got:SetParam('mode', 'fly')"), "no error");
    // startPos gets a bound vector and endPos a plain table, so both forms have to be accepted.
    EXPECT_EQ(lua->Lua("got:SetParam('startPos', Engine.Vector3.New(1, 2, 3))\n"
                       "got:SetParam('endPos', {x = -1, y = 0.5, z = 4})\n"
                       "return got.startPos.x + got.startPos.y + got.startPos.z .. ' ' .. got.endPos.y .. ' "
                       "' .. got.endPos.z"),
              "6 0.5 4");
    // A number, a table without z and a string component must each raise an error.
    for (const char* bad : {"got:SetParam('endPos', 3)", "got:SetParam('endPos', {x = 1, y = 2})",
                            "got:SetParam('startPos', {x = 1, y = 'a', z = 2})"}) {
        EXPECT_NE(lua->Error(bad), "no error") << bad;
    }
    // The rejected calls wrote nothing: x is still the -1 set before them.
    EXPECT_EQ(lua->Lua("return tostring(got.endPos.x)"), "-1");
    // Reuse hands back the same script object, but with length 0 and one loop instead of the 6 and
    // 2 set above.
    EXPECT_EQ(lua->Lua("got:TurnOffAndDespawn()\n"
                       "local again = BrixFramework.EffectFactory.CreateEffectSync('Effects/Spark.prefab')\n"
                       "return tostring(again == got) .. ' ' .. again.length .. ' ' .. again.loopTimes"),
              "true 0 1");
}

TEST_F(EffectBindingsTest, ScriptsChangeOneTemplatePoolAndCannotReplaceThePool) {
    // Assigning nil to spawnPool has no effect, as the next read still returns the same pool.
    EXPECT_EQ(
        lua->Lua(
            "local F = BrixFramework.EffectFactory\n"
            "F.CreateEffectSync('Effects/Spark.prefab')\n"
            "local pools = F.spawnPool\n"
            "F.spawnPool = nil\n"
            "local pool = F.spawnPool:Find('Effects/Spark.prefab')\n"
            "F.ChangePrefabPoolSettings(pool, false, 4, 7, 2)\n"
            "return tostring(F.spawnPool == pools) .. ' ' .. tostring(pools.gameObject == F.effectPoolRoot)"
            " .. ' ' .. pool.prefabKey .. ' ' .. pool:TotalCount()"),
        "true true Effects/Spark.prefab 1");
    const Kits::TemplatePool* pool = EffectFactory::FindPool("Effects/Spark.prefab");
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->cullDespawned);
    EXPECT_EQ(pool->cullAbove, 4);
    EXPECT_EQ(pool->cullDelay, 7);
    EXPECT_EQ(pool->cullMaxPerPass, 2);
    EXPECT_EQ(EffectFactory::FindPool("Effects/Smoke.prefab"), nullptr);
}

} // namespace
