/*
 * Drives the camera manager from Lua and compares what the scripts report with the native state.
 * Most tests name a function in the ManagerCases module and compare its returned string; the zoom
 * test runs inline script and then fires the native event itself. One script state lives for a
 * whole test, so globals set by one chunk are visible to the next.
 */
#include "CameraFixture.h"
#include "camera/FreeForm.h"
#include "camera/TargetControllerNode.h"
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
    // Reverse order of SetUp: the script state goes first, while the camera and engine objects its
    // values may refer to still exist.
    void TearDown() override {
        lua.reset();
        CameraFixture::TearDown();
    }
    std::string Case(const std::string& name) {
        return lua->Lua("return require('ManagerCases')." + name + "()");
    }

    // Optional, so that it can be built after the base setup and destroyed before the base
    // teardown.
    std::optional<BoundLuaState> lua;
};

TEST_F(CameraBindingsTest, ScriptsAddNodesAndSwitchWithTheirCallback) {
    EXPECT_EQ(Case("Switches"), "0,1,2,1,1>2 2>1,true,FreeTargetController,true,MainCamera");
}

TEST_F(CameraBindingsTest, ScriptsSetMasksClipPlanesAndFieldOfView) {
    using LuaEngine::GameConst;
    // Layers are numbers and culling masks are bits, so the expected text is built from shifted
    // values.
    const int player = 1 << GameConst::PlayerLayer;
    const int effect = 1 << GameConst::EffectLayer;
    EXPECT_EQ(Case("CameraState"),
              std::to_string(player | effect) + "," + std::to_string(player) + ",1,200,45");
}

TEST_F(CameraBindingsTest, ScriptsConstructShakeThroughTheManagerAndHoldTheDefaultNode) {
    EXPECT_EQ(Case("Surface"), "true,true,true,true,true,true,true,true");
}

TEST_F(CameraBindingsTest, ScriptsHearTheZoomMonitor) {
    lua->Lua(R"(heard = {}
        local Cameras = BrixFramework.BrixCameraManager
        node = Cameras.AddControllerNode("Cameras/Orbit.prefab", 1)
        Cameras.SetMonitorEvent(node, function(distance, kind) heard[#heard + 1] = distance .. "/" .. kind end,
            16, 18))");
    // The key crosses from Lua as text. The cast is valid because the script asked for node kind
    // 1, a target node.
    auto* orbit = static_cast<BrixFramework::TargetControllerNode*>(
                      Manager::GetNode(std::stoi(lua->Lua("return tostring(node)"))))
                      ->Orbit();
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->ToNearDist, 16);
    EXPECT_EQ(orbit->ToFarDist, 18);
    ASSERT_TRUE(orbit->MonitorEvent);
    // Called directly, so the test covers the bridge to the Lua function without having to zoom
    // across 16 or 18.
    orbit->MonitorEvent(12.5f, 0);
    EXPECT_EQ(lua->Lua("return table.concat(heard, ',')"), "12.5/0");
}

} // namespace
