#pragma once

#include "sdk/channel/Halloa_Pylon_Base.h"
#include "sdk/channel/PylonBaseData.h"

// The stand-alone bridge for a package without a partner shell: keeps user and platform data locally
// and answers everything else with no effect.
class Halloa_Pylon_Common_Dummy : public Halloa_Pylon_Base {
public:
    // Fills the platform data: sdk_name, channel_id and native_device_id.
    void initSDK() override;
    void ShowLogin() override {}
    // Raises the logout message on the facade at once.
    void ShowLogout() override;
    void SendRoleInfo(const std::string&) override {}
    void ShowPersonCenter() override {}
    void HidePersonCenter() override {}
    void ShowToolBar() override {}
    void HideToolBar() override {}
    // The user data becomes exactly the pairs of the text.
    void AddUserData(const std::string& json) override;
    std::string GetUserDataByKey(const std::string& key) override { return mUserData.GetData(key); }
    std::string GetPlatformData() override { return mRillPlatformData.DataToString(); }
    void Destory() override {}
    void ExitGame() override {}
    std::string DoAnyFunction(const std::string& function, const std::string& data) override;
    std::string DoPhoneInfo() override { return {}; }
    std::string GetCurrentActivityType() override;
    std::string GetCurrentActivityChannel() override { return "dummy"; }
    void ShowSwitchAccount() override {}
    void ShowUpgradeGuest() override {}
    void LogKeyEvent(const std::string&) override {}
    void SendException(const std::string&) override {}
    void PickImage(const std::string&) override {}
    void GetLocation() override {}
    std::string GetAppID() override { return {}; }

    // A stable identifier of this device and installation.
    static std::string NativeDeviceId();

private:
    PylonBaseData mUserData;
    PylonBaseData mRillPlatformData;
    PylonBaseData mTempData;
};
