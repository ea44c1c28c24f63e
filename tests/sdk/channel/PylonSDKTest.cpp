/*
 * Drives the static PylonSDK facade against two bridges: a dummy, and one that calls into a Java
 * activity, played here by PartnerShellActivity. Calls go out to the shell, which records them in
 * order; its messages come back by receiver name, become numbered events and reach the recorder,
 * or wait in a cache until Record is called. The bridge is chosen during initialisation, and a
 * call such as Login initialises on its own, so the shell must be installed before that.
 */
#include "ChannelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/input/Input.h"
#include "engine/platform/JavaException.h"
#include "engine/script/LuaException.h"
#include "sdk/channel/Halloa_Pylon_Common.h"
#include "sdk/channel/Halloa_Pylon_Common_Dummy.h"
#include "sdk/channel/PylonBaseData.h"

#include <gtest/gtest.h>

using Call = PartnerShellActivity::Call;

class PylonSDKTest : public ChannelFixture {
protected:
    // Drops the arguments and keeps the order, for tests that only care which methods were called.
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const Call& c : shell->Calls())
            out.push_back(c.method);
        return out;
    }
};

TEST_F(PylonSDKTest, DesktopRunsOnTheDummyBridge) {
    EXPECT_EQ(PylonSDK::GetChannelID(), "");
    PylonSDK::InitSDK();
    EXPECT_TRUE(PylonSDK::IsInitialized());
    EXPECT_NE(dynamic_cast<Halloa_Pylon_Common_Dummy*>(&PylonSDK::Instance().Bridge()), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("PylonSDK"), &PylonSDK::Instance().GetGameObject());
    // Read once per process, so the empty answer before initialisation stays.
    EXPECT_EQ(PylonSDK::GetChannelID(), "");
    EXPECT_EQ(PylonSDK::DoAnyFunction("fn", "x"), "_error");
}

TEST_F(PylonSDKTest, DummyChannelAfterInit) {
    PylonSDK::InitSDK();
    // The id is first read after InitSDK here, so the dummy's own id is what gets kept. If this
    // test shares a process with the one above, it relies on the kept answer being reset between
    // them.
    EXPECT_EQ(PylonSDK::GetChannelID(), "vesuno");
    EXPECT_FALSE(PylonSDK::IsTallreed());
    EXPECT_TRUE(PylonSDK::IsStockPackage());
    EXPECT_TRUE(PylonSDK::IsUseRillHalloa());
    PylonSDK::AddUserData(R"({"k":"v"})");
    EXPECT_EQ(PylonSDK::GetUserValue("k"), "v");
}

TEST_F(PylonSDKTest, StockActivityOnAndroidChoosesTheDummy) {
    // The text has the form of Java's default toString, class name before the "@". A stock class
    // name selects the dummy, so "toString" is the only call the activity gets and CallInitSDK is
    // never sent.
    InstallShell("com.saltmarch.engine.player.EnginePlayerActivity@3");
    PylonSDK::InitSDK();
    EXPECT_NE(dynamic_cast<Halloa_Pylon_Common_Dummy*>(&PylonSDK::Instance().Bridge()), nullptr);
    EXPECT_EQ(Methods(), std::vector<std::string>{"toString"});
}

TEST_F(PylonSDKTest, PartnerShellGetsEveryCallAndGatedCallsInitialiseFirst) {
    PartnerShellActivity& activity = InstallShell();
    activity.SetAnswer("CallPlatformData", R"({"channel_id":"tallreedmc"})");
    PylonSDK::Login();
    PylonSDK::Login();
    // The first Login runs the initialisation before it is passed on. Two Login calls give a
    // single CallLogin.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"toString", "CallInitSDK", "CallLogin"}));
    EXPECT_NE(dynamic_cast<Halloa_Pylon_Common*>(&PylonSDK::Instance().Bridge()), nullptr);
    // Without this the calls made during initialisation would lead the list compared below.
    activity.ClearCalls();

    PylonSDK::InitSDK();
    PylonSDK::Logout();
    PylonSDK::SwitchAccount();
    PylonSDK::ShowPersonCenter();
    PylonSDK::ShowUpgradeGuest();
    PylonSDK::HidePersonCenter();
    PylonSDK::ShowToolbar();
    PylonSDK::HideToolbar();
    PylonSDK::LogKeyEvent("lua_bind_finish");
    PylonSDK::SendException("Sp_HeadCode_Error");
    PylonSDK::GetAppID();
    // InitSDK on an initialised facade and GetAppID leave no entry, so eleven facade calls give
    // nine recorded ones.
    EXPECT_EQ(activity.Calls(), (std::vector<Call>{{"CallLogout", {}},
                                                   {"CallSwitchAccount", {}},
                                                   {"CallPersonCenter", {}},
                                                   {"CallUpgradeGuest", {}},
                                                   {"CallHidePersonCenter", {}},
                                                   {"CallToolBar", {}},
                                                   {"CallHideToolBar", {}},
                                                   {"CallLogKeyEvent", {"lua_bind_finish"}},
                                                   {"CallSendException", {"Sp_HeadCode_Error"}}}));
    // With the channel id "tallreedmc" from the prepared answer, IsTallreed and IsStockPackage
    // give the reverse of what they give for the dummy's "vesuno"; IsUseRillHalloa holds for both.
    EXPECT_TRUE(PylonSDK::IsTallreed());
    EXPECT_FALSE(PylonSDK::IsStockPackage());
    EXPECT_TRUE(PylonSDK::IsUseRillHalloa());
    EXPECT_EQ(PylonSDK::GetCurrentActivityChannel(), "rill");
}

TEST_F(PylonSDKTest, AndroidWithoutTheActivityClassFallsBackToTheDummy) {
    // The platform is Android but no shell is installed, so the bridge to Java cannot be made.
    // That failure is absorbed and ends in the dummy.
    Configure(Engine::RuntimePlatform::Android);
    PylonSDK::InitSDK();
    EXPECT_NE(dynamic_cast<Halloa_Pylon_Common_Dummy*>(&PylonSDK::Instance().Bridge()), nullptr);
}

TEST_F(PylonSDKTest, JavaErrorsAfterCreationReachTheCaller) {
    PartnerShellActivity& activity = InstallShell();
    PylonSDK::InitSDK();
    // The failure is set after InitSDK, when the Java bridge exists already. From then on there is
    // no fallback, and the exception passes through the facade.
    activity.SetFailure("CallToolBar", "java.lang.IllegalStateException");
    EXPECT_THROW(PylonSDK::ShowToolbar(), Engine::JavaException);
}

TEST_F(PylonSDKTest, PartnerMessagesReachTheScriptsAsEventNumbers) {
    PartnerShellActivity& activity = InstallShell();
    activity.SetReply("CallLogin", "NotifyLogin", R"({"user_id":"7"})");
    activity.SetReply("CallPickImage", "NotifyPickImage", "img");
    // The object named "PylonSDK" does not exist before InitSDK, so the message is turned down. It
    // is not kept for later either, since its text is absent from the events compared below.
    EXPECT_FALSE(Notify_Pylon_Common::SendMessage("PylonSDK", "NotifyLogin", "before the facade"));
    PylonSDK::InitSDK();
    Record();
    PylonSDK::Login();
    PylonSDK::PickImage("req");
    // The numbers are what the scripts receive, so they must stay stable. NotifyExitGame and
    // NotifyExitGameRill share 13, which means a number does not always lead back to one receiver.
    const std::pair<const char*, int> receivers[] = {
        {"NotifyLoginCancel", 14},   {"NotifyLoginFail", 15},     {"NotifyLogout", 3},
        {"NotifyUpdateFinish", 4},   {"NotifyInitFinish", 5},     {"NotifyRelogin", 6},
        {"NotifyCancelExitGame", 7}, {"NotifyReceivePush", 8},    {"NotifyUserFriends", 10},
        {"NotifyShareResult", 9},    {"NotifyExtraFunction", 11}, {"NotifyExitGame", 13},
        {"NotifyExitGameRill", 13},  {"NotifyUpgradeGuest", 19},  {"NotifyPushToken", 21},
        {"NotifyGetLocation", 202},
    };
    std::string expected = R"(1:{"user_id":"7"},201:img)";
    for (const auto& [receiver, number] : receivers) {
        // The receiver's name doubles as the payload, so a message sent to the wrong event shows
        // up in the text, as in "14:NotifyLoginCancel".
        activity.Send(receiver, receiver);
        expected += "," + std::to_string(number) + ":" + receiver;
    }
    EXPECT_EQ(EventText(), expected);
    // An unknown receiver and an unknown object are both answered with false, and neither leaves
    // an event in the cache.
    EXPECT_FALSE(PylonSDK::Instance().ReceiveMessage("NotifyNothing", ""));
    EXPECT_FALSE(Notify_Pylon_Common::SendMessage("Elsewhere", "NotifyLogin", ""));
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 0u);
}

TEST_F(PylonSDKTest, BackKeyWaitsInTheCacheUntilACallbackIsSet) {
    PylonSDK::InitSDK();
    Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
    // The key stays down over both frames, yet one event is cached: the press counts, not the
    // holding.
    Engine::PlayerLoop::RunFrame();
    Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(Notify_Pylon_Common::CachedEventCount(), 1u);
    // Setting the callback delivers what was cached; the back key arrives as event 18 with empty
    // data.
    Record();
    EXPECT_EQ(EventText(), "18:");
}
