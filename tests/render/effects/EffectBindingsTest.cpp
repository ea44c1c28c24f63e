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
        lua.reset();
        ServicesFixture::TearDown();
    }
    std::optional<BoundLuaState> lua;
};

TEST_F(EffectBindingsTest, ScriptsPreloadSpawnAndSetParameters) {
    lua->Lua("local F = BrixFramework.EffectFactory\n"
             "F.Init()\n"
             "F.Preload({'Effects/Spark.prefab', 'Effects/Smoke.prefab'})\n"
             "F.CreateEffectAsync('Effects/Spark.prefab', function(c) got = c end)");
    Frames(10);
    ASSERT_NE(EffectFactory::FindPool("Effects/Smoke.prefab"), nullptr);
    EXPECT_TRUE(EffectFactory::FindPool("Effects/Smoke.prefab")->spawned.empty());
    EXPECT_EQ(lua->Lua("got.length = 3\n"
                       "got.loopTimes = 2\n"
                       "got:SetParam('curveHeight', 4)\n"
                       "got:SetParam('unknown', 1)\n"
                       "return got.length .. ' ' .. got.loopTimes .. ' ' .. got.curveHeight"),
              "6 2 4");
    EXPECT_NE(lua->Error("got:SetParam('mode', 'fly')"), "no error");
    EXPECT_EQ(lua->Lua("got:TurnOffAndDespawn()\n"
                       "local again = BrixFramework.EffectFactory.CreateEffectSync('Effects/Spark.prefab')\n"
                       "return tostring(again == got) .. ' ' .. again.length .. ' ' .. again.loopTimes"),
              "true 0 1");
}

} // namespace
