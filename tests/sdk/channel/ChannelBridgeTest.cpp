/*
 * Checks the two channel bridges: one forwards its calls to the Java activity, the other answers
 * locally. The Android tests install the partner shell, set its answers and compare the recorded
 * calls with the expected method and arguments. The dummy tests run on the fixture's Linux player,
 * with a data folder that is new for each test, so the guest id and its key file start out absent.
 */
#include "ChannelFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaException.h"
#include "sdk/channel/Halloa_Pylon_Common.h"
#include "sdk/channel/Halloa_Pylon_Common_Dummy.h"
#include "sdk/channel/PylonBaseData.h"
#include "sdk/channel/StringTool.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using Call = PartnerShellActivity::Call;

class ChannelBridgeTest : public ChannelFixture {};

TEST_F(ChannelBridgeTest, AndroidBridgeCallsTheActivityMethodWithItsArguments) {
    PartnerShellActivity& activity = InstallShell();
    activity.SetAnswer("CallGetUserDataByKey", "v");
    activity.SetAnswer("CallPlatformData", R"({"channel_id":"kelp"})");
    activity.SetAnswer("CallDoAnyFunction", "done");
    activity.SetAnswer("CallPhoneInfo", "phone");
    Halloa_Pylon_Common bridge;

    // Each row pairs a bridge call with the one activity call it must cause. The lambdas run
    // later, in the loop, and rows with a result check it inside the lambda, so both the answer
    // and the forwarding are covered.
    const std::vector<std::pair<std::function<void()>, Call>> cases = {
        {[&] { bridge.initSDK(); }, {"CallInitSDK", {}}},
        {[&] { bridge.ShowLogin(); }, {"CallLogin", {}}},
        {[&] { bridge.ShowLogout(); }, {"CallLogout", {}}},
        {[&] { bridge.SendRoleInfo("role"); }, {"CallSendPlayerInfo", {"role"}}},
        {[&] { bridge.ShowPersonCenter(); }, {"CallPersonCenter", {}}},
        {[&] { bridge.HidePersonCenter(); }, {"CallHidePersonCenter", {}}},
        {[&] { bridge.ShowToolBar(); }, {"CallToolBar", {}}},
        {[&] { bridge.HideToolBar(); }, {"CallHideToolBar", {}}},
        {[&] { bridge.AddUserData("{}"); }, {"CallAddUserData", {"{}"}}},
        {[&] { EXPECT_EQ(bridge.GetUserDataByKey("k"), "v"); }, {"CallGetUserDataByKey", {"k"}}},
        {[&] { EXPECT_EQ(bridge.GetPlatformData(), R"({"channel_id":"kelp"})"); }, {"CallPlatformData", {}}},
        {[&] { bridge.Destory(); }, {"CallDestory", {}}},
        {[&] { bridge.ExitGame(); }, {"CallExitGame", {}}},
        {[&] { EXPECT_EQ(bridge.DoAnyFunction("fn", "data"), "done"); },
         {"CallDoAnyFunction", {"fn", "data"}}},
        {[&] { EXPECT_EQ(bridge.DoPhoneInfo(), "phone"); }, {"CallPhoneInfo", {}}},
        {[&] { bridge.ShowSwitchAccount(); }, {"CallSwitchAccount", {}}},
        {[&] { bridge.ShowUpgradeGuest(); }, {"CallUpgradeGuest", {}}},
        {[&] { bridge.LogKeyEvent("patch_finish"); }, {"CallLogKeyEvent", {"patch_finish"}}},
        {[&] { bridge.SendException("oops"); }, {"CallSendException", {"oops"}}},
        {[&] { bridge.PickImage("req"); }, {"CallPickImage", {"req"}}},
        {[&] { bridge.GetLocation(); }, {"CallGetLocation", {}}},
    };
    for (const auto& [run, expected] : cases) {
        // Clearing first limits the comparison to this row. The whole list is compared, so an
        // additional activity call fails as well as a wrong one.
        activity.ClearCalls();
        run();
        EXPECT_EQ(activity.Calls(), std::vector<Call>{expected}) << expected.method;
    }
    activity.ClearCalls();
    // The app id is empty and is answered without asking the activity.
    EXPECT_EQ(bridge.GetAppID(), "");
    EXPECT_TRUE(activity.Calls().empty());
}

TEST_F(ChannelBridgeTest, ActivityTypeAndChannelSplitTheActivityText) {
    PartnerShellActivity& activity = InstallShell();
    Halloa_Pylon_Common bridge;
    // The type is the text after the last dot and the channel is the segment just before that dot.
    // For "com.x.rill.GameActivity@1f2e" this gives "GameActivity@1f2e" and "rill". Without a dot
    // the whole text is the type and the channel is empty; "a." gives an empty type and channel
    // "a".
    const struct {
        std::string text, type, channel;
    } cases[] = {
        {"com.x.rill.GameActivity@1f2e", "GameActivity@1f2e", "rill"},
        {"NoDots@1", "NoDots@1", ""},
        {"", "", ""},
        {"a.", "", "a"},
    };
    for (const auto& c : cases) {
        activity.SetActivityText(c.text);
        EXPECT_EQ(bridge.GetCurrentActivityType(), c.type) << c.text;
        EXPECT_EQ(bridge.GetCurrentActivityChannel(), c.channel) << c.text;
    }
}

TEST_F(ChannelBridgeTest, AndroidBridgeFailsWithoutJava) {
    // No shell is installed here. The bridge is built outside EXPECT_THROW, so construction has to
    // succeed and the exception has to come from the first call.
    Halloa_Pylon_Common bridge;
    EXPECT_THROW(bridge.initSDK(), Engine::JavaException);
}

// The guest id comes from a random secret kept in the data folder: the same on every start of one install,
// new for a new install, and not computable from what anyone can learn about the machine.
TEST_F(ChannelBridgeTest, GuestDeviceIdIsAPerInstallSecret) {
    namespace fs = std::filesystem;
    const std::string first = Halloa_Pylon_Common_Dummy::NativeDeviceId();
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
    EXPECT_EQ(Halloa_Pylon_Common_Dummy::NativeDeviceId(), first);
    // Rules out an id that is just the MD5 of model, system and data path, values that others
    // could also obtain.
    EXPECT_NE(first, StringTool::MD5StringByString(Engine::Application::DeviceModel() + "|" +
                                                   Engine::Application::OperatingSystem() + "|" +
                                                   Engine::Application::PersistentDataPath()));
    const fs::path secret = fs::path(Engine::Application::PersistentDataPath()) / "device.key";
    ASSERT_TRUE(fs::is_regular_file(secret));
    // Masking with perms::all keeps the permission bits alone. They must be exactly read and write
    // for the owner, with nothing for group or others.
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Deleting the key file stands in for a new install. The next call must produce another id, so
    // an id remembered in memory would fail here.
    fs::remove(secret);
    EXPECT_NE(Halloa_Pylon_Common_Dummy::NativeDeviceId(), first);
}

TEST_F(ChannelBridgeTest, DummyKeepsPlatformAndUserDataLocally) {
    Halloa_Pylon_Common_Dummy dummy;
    // Platform data is an empty object until initSDK fills it in.
    EXPECT_EQ(dummy.GetPlatformData(), "{}");
    dummy.initSDK();
    PylonBaseData platform;
    // The text is parsed into a bag and written out again before comparing, so the expected string
    // also fixes the order of the keys.
    platform.StringToData(dummy.GetPlatformData(), true);
    EXPECT_EQ(platform.DataToString(), R"({"sdk_name":"dummy","channel_id":"vesuno","native_device_id":")" +
                                           Halloa_Pylon_Common_Dummy::NativeDeviceId() + "\"}");
    EXPECT_EQ(Halloa_Pylon_Common_Dummy::NativeDeviceId().size(), 32u);

    dummy.AddUserData(R"({"a":"1"})");
    // Each call replaces the stored user data instead of merging: after this one "a" is gone and
    // only "b" is found. Text that is not JSON clears the old data too, so "b" then reads as
    // empty.
    dummy.AddUserData(R"({"b":"2"})");
    EXPECT_EQ(dummy.GetUserDataByKey("a"), "");
    EXPECT_EQ(dummy.GetUserDataByKey("b"), "2");
    dummy.AddUserData("not json");
    EXPECT_EQ(dummy.GetUserDataByKey("b"), "");

    EXPECT_EQ(dummy.DoAnyFunction("anything", "x"), "_error");
    EXPECT_EQ(dummy.DoPhoneInfo(), "");
    EXPECT_EQ(dummy.GetCurrentActivityType(), PylonDefine::STOCK_PLAYER_ACTIVITY);
    EXPECT_EQ(dummy.GetCurrentActivityChannel(), "dummy");
    EXPECT_EQ(dummy.GetAppID(), "");
}

TEST_F(ChannelBridgeTest, DummyLogoutReachesTheCallbackDuringTheCall) {
    Record();
    Halloa_Pylon_Common_Dummy dummy;
    dummy.ShowLogout();
    // Read straight after ShowLogout returns, so event 3 with its empty text must already have
    // been delivered.
    EXPECT_EQ(EventText(), "3:");
}
