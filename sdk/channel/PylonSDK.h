#pragma once

#include "engine/core/Ref.h"
#include "sdk/channel/Halloa_Pylon_Base.h"
#include "sdk/channel/Notify_Pylon_Common.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// Facade of the publishing partner's channel SDK: one component on the persistent object "PylonSDK",
// which also receives the SDK's messages. The bridge is chosen at creation: the Android bridge when the
// activity is a partner shell, else the dummy bridge (also when Java or the activity cannot be reached).
class PylonSDK : public Notify_Pylon_Common {
public:
    PylonSDK();

    std::string_view TypeName() const override { return "PylonSDK"; }
    // Sends the exit-attempt event when the back key went down this frame.
    void Update() override;

    // The facade, created on first use.
    static PylonSDK& Instance();
    // Creates the facade when needed and initialises the channel bridge once.
    static void InitSDK();
    // True when already initialised; otherwise initialises the bridge and returns false.
    bool selfInit();
    Halloa_Pylon_Base& Bridge() const { return *halloa; }

    // The platform data's "channel_id", read once per process; empty when there is none.
    static std::string GetChannelID();
    static std::string GetPlatformData() { return Instance().halloa->GetPlatformData(); }
    static void AddUserData(const std::string& json) { Instance().halloa->AddUserData(json); }
    static std::string GetUserValue(const std::string& key) {
        return Instance().halloa->GetUserDataByKey(key);
    }
    static bool IsTallreed();
    static std::string GetCurrentActivityType() { return Instance().halloa->GetCurrentActivityType(); }
    static std::string GetCurrentActivityChannel() { return Instance().halloa->GetCurrentActivityChannel(); }
    // The package carries no partner shell.
    static bool IsStockPackage();
    static bool IsUseRillHalloa();

    // Each of these first initialises the bridge when that has not happened, and then does nothing else.
    static void Login();
    static void Logout();
    static void SwitchAccount();
    static void ShowPersonCenter();
    static void ShowUpgradeGuest();

    static void HidePersonCenter() { Instance().halloa->HidePersonCenter(); }
    static void ShowToolbar() { Instance().halloa->ShowToolBar(); }
    static void HideToolbar() { Instance().halloa->HideToolBar(); }
    static void LogKeyEvent(const std::string& milestone) { Instance().halloa->LogKeyEvent(milestone); }
    static void SendRoleInfo(const std::string& roleInfo) { Instance().halloa->SendRoleInfo(roleInfo); }
    // The answer arrives as the pick-image event.
    static void PickImage(const std::string& request) { Instance().halloa->PickImage(request); }
    // The answer arrives as the location event.
    static void GetLocation() { Instance().halloa->GetLocation(); }
    static void GetAppID() { Instance().halloa->GetAppID(); }
    static void Destory() { Instance().halloa->Destory(); }
    static void ExitGame() { Instance().halloa->ExitGame(); }
    static void QuitApplication();
    static void SendException(const std::string& error) { Instance().halloa->SendException(error); }
    static std::string DoAnyFunction(const std::string& function, const std::string& data) {
        return Instance().halloa->DoAnyFunction(function, data);
    }

    static bool IsInitialized();
    // Forgets the facade, the channel id, the event cache and the cached Java class.
    static void ResetForTests();

private:
    template <void (Halloa_Pylon_Base::*Operation)()> static void Gated();

    bool selfInited = false;
    std::unique_ptr<Halloa_Pylon_Base> halloa;

    static inline std::optional<std::string> cachedChannelID{};
    static inline Engine::Ref<PylonSDK> instance{};
    static inline std::mutex syncRoot{};
};
