#include "CameraFixture.h"
#include "foundation/settings/GameConst.h"
#include "support/BoundLuaState.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The camera manager's script surface, driven by the cases of lua/ManagerCases.lua in a real script state.
class CameraBindingsTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        lua.emplace(
            std::vector<std::filesystem::path>{std::filesystem::path(SALTMARCH_TEST_DIR) / "camera" / "lua"});
    }
    void TearDown() override {
        lua.reset();
        CameraFixture::TearDown();
    }
    std::string Case(const std::string& name) {
        return lua->Lua("return require('ManagerCases')." + name + "()");
    }

    std::optional<BoundLuaState> lua;
};

TEST_F(CameraBindingsTest, ScriptsAddNodesAndSwitchWithTheirCallback) {
    EXPECT_EQ(Case("Switches"), "0,1,2,1,1>2 2>1,true,FreeTargetController,true,MainCamera");
}

TEST_F(CameraBindingsTest, ScriptsSetMasksClipPlanesAndFieldOfView) {
    using LuaEngine::GameConst;
    const int player = 1 << GameConst::PlayerLayer;
    const int effect = 1 << GameConst::EffectLayer;
    EXPECT_EQ(Case("CameraState"),
              std::to_string(player | effect) + "," + std::to_string(player) + ",1,200,45");
}

} // namespace
