/*
 * Runs Lua chunks against the bound channel and device tables and checks returned values,
 * delivered events and error texts. SetUp swaps the fixture's plain script state for one with the
 * bindings, and Run and Error execute chunks in it. Calls from a chunk go through the C++ facades
 * to the simulated activity or helpers, and shell messages come back as events to the script's
 * callback.
 */
#include "ChannelFixture.h"
#include "kits/NativeHelperStandIn.h"
#include "sdk/agents/AndroidPermissionBridge.h"
#include "sdk/agents/NativeUtils.h"
#include "support/BoundLuaState.h"

#include <gtest/gtest.h>
#include <optional>

// The channel layer driven from a real script state with the full bindings.
class ChannelBindingsTest : public ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        bound.emplace();
        lua = bound->Shared();
        // The globals made by the base SetUp belong to the state just replaced, so those the tests
        // use are defined again here.
        Run("events = {}\n"
            "function record(e, text) events[#events + 1] = e .. ':' .. text end");
    }
    void TearDown() override {
        // The fixture's own handle keeps the state until its tear-down drops it.
        bound.reset();
        ChannelFixture::TearDown();
    }
    std::string Run(const std::string& chunk) { return bound->Lua(chunk); }
    // The error text of a chunk that must fail.
    std::string Error(const std::string& chunk) { return bound->Error(chunk); }

    std::optional<BoundLuaState> bound;
};

TEST_F(ChannelBindingsTest, ScriptDrivesTheFacadeAndReceivesItsEvents) {
    PartnerShellActivity& activity = InstallShell();
    activity.SetAnswer("CallPlatformData", R"({"channel_id":"kelp"})");
    activity.SetAnswer("CallDoAnyFunction", "answer");
    // The shell answers CallLogin by sending NotifyLogin with "ok", which arrives in the script as
    // event 1.
    activity.SetReply("CallLogin", "NotifyLogin", "ok");
    // Event 5 is sent before a callback exists, so it waits in the cache and is replayed first
    // when record is set. The login reply and event 18 are then delivered directly, giving
    // "5:early,1:ok,18:". The channel "rill" comes from the shell's default activity text.
    EXPECT_EQ(Run("Notify_Pylon_Common.SendLuaEvent(5, 'early')\n"
                  "PylonSDK.InitSDK()\n"
                  "PylonSDK.SetLuaEventCallback(record)\n"
                  "PylonSDK.Login()\n"
                  "PylonSDK.LogKeyEvent('start_up')\n"
                  "Notify_Pylon_Common.SendLuaEvent(18, '')\n"
                  "return table.concat({PylonSDK.GetChannelID(), PylonSDK.DoAnyFunction('f', 'd'),\n"
                  "  tostring(PylonSDK.IsTallreed()), tostring(PylonSDK.IsUseRillHalloa()),\n"
                  "  PylonSDK.GetCurrentActivityChannel(), table.concat(events, ',')}, '|')"),
              "kelp|answer|false|true|rill|5:early,1:ok,18:");
    // The index counts the activity calls made by the earlier script lines, so it shifts if
    // InitSDK or Login makes more or fewer of them.
    EXPECT_EQ(activity.Calls().at(3), (PartnerShellActivity::Call{"CallLogKeyEvent", {"start_up"}}));

    // Clearing the callback from the script returns the relay to caching. The count of 1 also
    // shows that the replayed events have left the cache.
    Run("Notify_Pylon_Common.SetLuaEventCallback(nil)");
    activity.Send("NotifyLogout", "bye");
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 1u);
}

TEST_F(ChannelBindingsTest, WrongArgumentsRaiseScriptErrors) {
    EXPECT_NE(Error("Notify_Pylon_Common.SendLuaEvent(1)")
                  .find("invalid arguments to method: Notify_Pylon_Common.SendLuaEvent"),
              std::string::npos);
    EXPECT_NE(Error("Notify_Pylon_Common.SendLuaEvent('x', 'y')").find("invalid arguments to method"),
              std::string::npos);
    // Comparing with "no error" accepts any error text, while the checks on find() pin part of the
    // wording.
    EXPECT_NE(Error("Notify_Pylon_Common.SetLuaEventCallback(1)"), "no error");
    EXPECT_NE(Error("PylonSDK.GetUserValue()"), "no error");
    EXPECT_NE(Error("PylonSDK.LogKeyEvent(1, 2)"), "no error");
    EXPECT_NE(
        Error("RillSDK.NativeUtils.New(1)").find("invalid arguments to ctor method: RillSDK.NativeUtils.New"),
        std::string::npos);
    EXPECT_NE(Error("RillSDK.PermissionManager.New(1)")
                  .find("invalid arguments to ctor method: RillSDK.PermissionManager.New"),
              std::string::npos);
    EXPECT_NE(Error("RillSDK.NativeUtils.ExitApp('yes')"), "no error");
}

TEST_F(ChannelBindingsTest, ScriptCallbackErrorReachesTheScriptThatSent) {
    // The callback runs inside SendLuaEvent, so its error passes through the C++ relay and
    // surfaces in the chunk that sent the event.
    EXPECT_NE(Error("PylonSDK.SetLuaEventCallback(function() error('refused') end)\n"
                    "Notify_Pylon_Common.SendLuaEvent(3, '')")
                  .find("refused"),
              std::string::npos);
}

TEST_F(ChannelBindingsTest, DeviceCallsFromScripts) {
    auto device = NativeHelperStandIn::DeviceState();
    auto permissions = NativeHelperStandIn::PermissionManager();
    InstallShell();
    device.Install();
    permissions.Install();
    EXPECT_EQ(
        Run("RillSDK.PermissionManager.RequestVoice()\n"
            "return RillSDK.NativeUtils.GetBatteryLevel() .. ',' ..\n"
            "  tostring(RillSDK.PermissionManager.IsVoiceReady()) .. ',' .. type(RillSDK.NativeUtils.New())"),
        "55,false,userdata");
    // The order follows the script: the request comes first and the readiness query second, with
    // the battery call going to the other helper.
    EXPECT_EQ(permissions.Methods(), (std::vector<std::string>{"requestPermission", "getPermissionSate"}));
}
