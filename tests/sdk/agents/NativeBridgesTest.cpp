#include "engine/platform/JavaInstance.h"
#include "kits/NativeHelperStandIn.h"
#include "sdk/agents/AndroidPermissionBridge.h"
#include "sdk/agents/IosPermissionBridge.h"
#include "sdk/agents/NativeUtils.h"
#include "sdk/agents/PermissionManager.h"
#include "sdk/channel/ChannelFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using RillSDK::NativeUtils;
using RillSDK::PermissionManager;

class NativeBridgesTest : public ChannelFixture {
protected:
    // Simulated Android with the partner shell and the given helpers installed.
    void Android(std::initializer_list<NativeHelperStandIn*> helpers) {
        // The shell goes first because it switches the application to Android and supplies the
        // activity that helper calls carry as their first argument. An empty helper list is valid
        // and leaves just the shell, which the missing-helper test relies on.
        InstallShell();
        for (NativeHelperStandIn* helper : helpers)
            helper->Install();
    }
    // The first argument is the current activity; the rest are returned.
    static std::vector<Engine::JavaValue> AfterActivity(const NativeHelperStandIn::Call& call) {
        // A failed EXPECT does not leave the function. For a call without arguments, at(0) below
        // then throws std::out_of_range and ends the test instead of reading past the end.
        EXPECT_FALSE(call.args.empty());
        // get_if gives null when the argument holds another type, and the handle it points to may
        // itself be null, so both are tested before className is read.
        const auto* activity = std::get_if<Engine::JavaObjectHandle>(&call.args.at(0));
        EXPECT_TRUE(activity != nullptr && *activity &&
                    (*activity)->className == PartnerShellActivity::ActivityClass)
            << call.method;
        return {call.args.begin() + 1, call.args.end()};
    }
};

TEST_F(NativeBridgesTest, PermissionFacadeCallsTheHelperInOrder) {
    auto helper = NativeHelperStandIn::PermissionManager();
    Android({&helper});
    // The key is the exact Java method name, so it has to keep the spelling that Methods() reports
    // below.
    helper.SetAnswer("getPermissionSate", true);

    PermissionManager::SetRationale("for voice", "for notices");
    EXPECT_TRUE(PermissionManager::IsVoiceReady());
    PermissionManager::RequestVoice();
    PermissionManager::RequestAndroidPermission("android.permission.CAMERA");
    PermissionManager::RequestAndroidPermission("android.permission.INTERNET");
    PermissionManager::RequestAndroidPermissions(R"(["android.permission.CAMERA"])");
    PermissionManager::CheckNotificationEnabled();
    // This call and the next leave no trace in the helper: the list below ends at
    // checkNotificationEnabled. The true for INTERNET therefore comes from the bridge and not from
    // the answer set above.
    PermissionManager::RequestIOSPermission("NSCamera");
    EXPECT_TRUE(RillSDK::AndroidPermissionBridge::IsPermissionGranted("android.permission.INTERNET"));

    const auto& calls = helper.Calls();
    // ASSERT rather than EXPECT, because the checks below index calls[0] to calls[7] and a shorter
    // record would be read out of range. SetRationale accounts for the first two entries, one for
    // each text.
    ASSERT_EQ(helper.Methods(),
              (std::vector<std::string>{"setRationale", "setNotificationRationale", "getPermissionSate",
                                        "requestPermission", "requestPermission", "requestPermission",
                                        "requestPermissions", "checkNotificationEnabled"}));
    using V = std::vector<Engine::JavaValue>;
    const std::string audio = "android.permission.RECORD_AUDIO";
    // The two rationale calls carry no activity, so their arguments are compared whole instead of
    // through AfterActivity.
    EXPECT_EQ(calls[0].args, (V{audio, std::string("for voice")}));
    EXPECT_EQ(calls[1].args, (V{std::string("for notices")}));
    EXPECT_EQ(AfterActivity(calls[2]), (V{audio}));
    EXPECT_EQ(AfterActivity(calls[3]), (V{audio}));
    EXPECT_EQ(AfterActivity(calls[4]), (V{std::string("android.permission.CAMERA")}));
    // A request by name always reaches the helper, even for a permission granted without asking.
    EXPECT_EQ(AfterActivity(calls[5]), (V{std::string("android.permission.INTERNET")}));
    EXPECT_EQ(AfterActivity(calls[6]), (V{std::string(R"(["android.permission.CAMERA"])")}));
    EXPECT_EQ(AfterActivity(calls[7]), V{});
}

TEST_F(NativeBridgesTest, OnlyTheTypedRequestSkipsPermissionsGrantedWithoutAsking) {
    using RillSDK::AndroidPermission;
    using RillSDK::AndroidPermissionBridge;
    auto helper = NativeHelperStandIn::PermissionManager();
    Android({&helper});
    // With the helper answering false, a true from IsPermissionGranted can only have been decided
    // in the bridge.
    helper.SetAnswer("getPermissionSate", false);
    const struct {
        std::string_view name;
        bool withoutAsking;
    } cases[] = {
        {"android.permission.INTERNET", true},
        {"android.permission.ACCESS_NETWORK_STATE", true},
        {"android.permission.VIBRATE", true},
        {"android.permission.RECORD_AUDIO", false},
        {"android.permission.CAMERA", false},
        {"android.permission.internet", false},
        {"", false},
    };
    // INTERNET adds one call, the request by name. CAMERA adds three: the state query, the typed
    // request and the request by name. The lower-case "internet" and the empty name take the same
    // path as CAMERA, so the match is exact and case-sensitive.
    for (const auto& c : cases) {
        const std::string name(c.name);
        // The helper's record grows across the whole table, so each round looks only at the calls
        // from this index on.
        const auto before = helper.Calls().size();
        EXPECT_EQ(AndroidPermissionBridge::IsPermissionGranted(name), c.withoutAsking) << name;
        AndroidPermissionBridge::RequestPermission(AndroidPermission(c.name));
        AndroidPermissionBridge::RequestPermission(name);

        std::vector<std::string> expected;
        if (!c.withoutAsking)
            expected = {"getPermissionSate", "requestPermission"};
        expected.push_back("requestPermission");
        const auto methods = helper.Methods();
        EXPECT_EQ(std::vector<std::string>(methods.begin() + before, methods.end()), expected) << name;
        for (auto i = before; i < helper.Calls().size(); ++i)
            EXPECT_EQ(AfterActivity(helper.Calls()[i]), std::vector<Engine::JavaValue>{name}) << name;
    }
}

TEST_F(NativeBridgesTest, DeviceStateAndSystemActionsReachTheHelpers) {
    auto device = NativeHelperStandIn::DeviceState();
    auto system = NativeHelperStandIn::SystemUtil();
    Android({&device, &system});
    EXPECT_EQ(NativeUtils::GetBatteryState(), 1);
    EXPECT_EQ(NativeUtils::GetBatteryLevel(), 55);
    EXPECT_EQ(NativeUtils::GetWIFIStrength(), 2);
    EXPECT_FLOAT_EQ(NativeUtils::GetScreenBrightness(), 0.75f);
    NativeUtils::SetScreenBrightness(0.25f);
    // With true, the exit becomes a showExitConfirm call and the engine does not start quitting,
    // which the IsQuitting check below confirms.
    NativeUtils::ExitApp(true);
    NativeUtils::RestartApp();
    NativeUtils::RateApp();
    NativeUtils::RefreshFile("/tmp/a.png");
    // Together with RefreshFile above, this leaves a single refreshFile in the system helper's
    // record, at index 5.
    NativeUtils::AddToGallery("/tmp/a.png");
    EXPECT_FALSE(Engine::Application::IsQuitting());

    EXPECT_EQ(device.Methods(),
              (std::vector<std::string>{"getBatteryState", "getBatteryLevel", "getWIFISignalStrength"}));
    EXPECT_EQ(system.Methods(),
              (std::vector<std::string>{"getScreenBrightness", "setScreenBrightness", "showExitConfirm",
                                        "restartApp", "rateApp", "refreshFile"}));
    EXPECT_EQ(AfterActivity(system.Calls()[1]), std::vector<Engine::JavaValue>{0.25f});
    EXPECT_EQ(AfterActivity(system.Calls()[5]), std::vector<Engine::JavaValue>{std::string("/tmp/a.png")});
    for (const auto& call : device.Calls())
        EXPECT_TRUE(AfterActivity(call).empty());

    // With false, the engine quits directly and no dialog is asked for, so the helper's count
    // stays at the six calls listed above.
    NativeUtils::ExitApp(false);
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_EQ(system.Calls().size(), 6u);
}

TEST_F(NativeBridgesTest, MissingHelpersGiveFallbacksAndOneErrorPerCall) {
    Android({});
    LogCapture log;
    // Take() hands over the entries gathered since the last call and empties the log, so each
    // count covers only the calls made since the previous errors(). The 4 below stands for Wi-Fi
    // strength, brightness, exit and rating, one error each.
    const auto errors = [&] {
        int count = 0;
        for (const auto& e : log.Take())
            count += e.type == Engine::LogType::Error ? 1 : 0;
        return count;
    };
    EXPECT_EQ(NativeUtils::GetBatteryState(), 0);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(NativeUtils::GetBatteryLevel(), 80);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(NativeUtils::GetWIFIStrength(), 4);
    EXPECT_FLOAT_EQ(NativeUtils::GetScreenBrightness(), 0.5f);
    NativeUtils::ExitApp(true);
    NativeUtils::RateApp();
    EXPECT_EQ(errors(), 4);
    EXPECT_FALSE(PermissionManager::IsVoiceReady());
    PermissionManager::RequestVoice();
    EXPECT_EQ(errors(), 2);

    // A helper installed later is picked up by the next call.
    auto device = NativeHelperStandIn::DeviceState();
    device.Install();
    EXPECT_EQ(NativeUtils::GetBatteryLevel(), 55);
}

TEST_F(NativeBridgesTest, DesktopHasNoPermissionsAndTheIosBridgeIsEmpty) {
    LogCapture log;
    PermissionManager::SetRationale("a", "b");
    PermissionManager::RequestVoice();
    EXPECT_FALSE(PermissionManager::IsVoiceReady());
    // Without Android the permission calls stay silent, unlike a missing helper on Android, which
    // logs an error per call.
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(RillSDK::IosPermissionBridge::GetPermissionState(RillSDK::IosPermission::NSMicrophone),
              RillSDK::IosPermissionStatus::NotDetermined);
}
