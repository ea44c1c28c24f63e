/*
 * Lets the channel layer work the same with or without a partner shell: one implementation
 * forwards to Java, the other keeps data locally. Operations returning text answer at once, while
 * the void ones give the caller no result.
 */
#pragma once

#include <string>

// The channel SDK behind one fixed set of operations.
class Halloa_Pylon_Base {
public:
    // Virtual so that deleting through this type runs the implementation's own destructor.
    virtual ~Halloa_Pylon_Base() = default;

    virtual void initSDK() = 0;
    virtual void ShowLogin() = 0;
    virtual void ShowLogout() = 0;
    virtual void SendRoleInfo(const std::string& roleInfo) = 0;
    virtual void ShowPersonCenter() = 0;
    virtual void HidePersonCenter() = 0;
    virtual void ShowToolBar() = 0;
    virtual void HideToolBar() = 0;
    virtual void AddUserData(const std::string& json) = 0;
    virtual std::string GetUserDataByKey(const std::string& key) = 0;
    virtual std::string GetPlatformData() = 0;
    // Separate from the C++ destructor: deleting a bridge does not call this.
    virtual void Destory() = 0;
    virtual void ExitGame() = 0;
    virtual std::string DoAnyFunction(const std::string& function, const std::string& data) = 0;
    virtual std::string DoPhoneInfo() = 0;
    virtual std::string GetCurrentActivityType() = 0;
    virtual std::string GetCurrentActivityChannel() = 0;
    virtual void ShowSwitchAccount() = 0;
    virtual void ShowUpgradeGuest() = 0;
    virtual void LogKeyEvent(const std::string& milestone) = 0;
    virtual void SendException(const std::string& error) = 0;
    virtual void PickImage(const std::string& request) = 0;
    virtual void GetLocation() = 0;
    virtual std::string GetAppID() = 0;
};
