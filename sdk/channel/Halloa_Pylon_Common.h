/*
 * Forwards the channel operations to Java methods of the current activity, by name. All of them go
 * through the private Call template, which fetches the activity anew each time, so the class keeps
 * no state of its own. GetAppID is answered here without Java, and the two activity queries read
 * the activity's text instead.
 */
#pragma once

#include "sdk/agents/AndroidHelper.h"
#include "sdk/channel/Halloa_Pylon_Base.h"

// The Android bridge: each operation is one Java call on the current activity. Java errors reach the
// caller as Engine::JavaException.
class Halloa_Pylon_Common : public Halloa_Pylon_Base {
public:
    static Engine::AndroidJavaClass& JavaPlayerClass() { return RillSDK::AndroidHelper::JavaPlayerClass(); }
    // Returned by value and not kept here, so a later call does not work on an activity that has
    // since been replaced.
    static Engine::AndroidJavaObject CurrentActivity() { return RillSDK::AndroidHelper::CurrentActivity(); }

    void initSDK() override { Call("CallInitSDK"); }
    void ShowLogin() override { Call("CallLogin"); }
    void ShowLogout() override { Call("CallLogout"); }
    // The Java name need not mirror the C++ one: here role info goes out as player info.
    void SendRoleInfo(const std::string& roleInfo) override { Call("CallSendPlayerInfo", roleInfo); }
    void ShowPersonCenter() override { Call("CallPersonCenter"); }
    void HidePersonCenter() override { Call("CallHidePersonCenter"); }
    void ShowToolBar() override { Call("CallToolBar"); }
    void HideToolBar() override { Call("CallHideToolBar"); }
    void AddUserData(const std::string& json) override { Call("CallAddUserData", json); }
    std::string GetUserDataByKey(const std::string& key) override {
        return Call<std::string>("CallGetUserDataByKey", key);
    }
    std::string GetPlatformData() override { return Call<std::string>("CallPlatformData"); }
    // The string is what gets looked up in Java, so respelling it here needs the same change
    // there.
    void Destory() override { Call("CallDestory"); }
    void ExitGame() override { Call("CallExitGame"); }
    std::string DoAnyFunction(const std::string& function, const std::string& data) override {
        return Call<std::string>("CallDoAnyFunction", function, data);
    }
    std::string DoPhoneInfo() override { return Call<std::string>("CallPhoneInfo"); }
    // Last '.'-separated segment of the activity's text.
    std::string GetCurrentActivityType() override;
    // Second-last segment, or empty.
    std::string GetCurrentActivityChannel() override;
    void ShowSwitchAccount() override { Call("CallSwitchAccount"); }
    void ShowUpgradeGuest() override { Call("CallUpgradeGuest"); }
    void LogKeyEvent(const std::string& milestone) override { Call("CallLogKeyEvent", milestone); }
    void SendException(const std::string& error) override { Call("CallSendException", error); }
    void PickImage(const std::string& request) override { Call("CallPickImage", request); }
    void GetLocation() override { Call("CallGetLocation"); }
    std::string GetAppID() override { return {}; }

private:
    // R defaults to void, so an operation that returns text has to name std::string. Method names
    // are plain strings: the compiler cannot catch a wrong one, which shows only when the call is
    // made.
    template <typename R = void, typename... Args> R Call(std::string_view method, const Args&... args) {
        return CurrentActivity().Call<R>(method, args...);
    }
};
