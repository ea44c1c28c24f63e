#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/account/CommonCallback.h"
#include "sdk/account/CommonCallbackInfo.h"
#include "sdk/account/ResponseAccountInfo.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace RillSDK {

// The host's entry point to the account module: initialisation, the server address, the host callbacks
// and the show operations, each turned into a dialog state.
class RillSDKAccount {
public:
    static RillSDKAccount& Instance();
    // Closes the dialogs and drops the facade, the dialog centre and the account client.
    static void ResetForTests();

    void Init(DelegateUserCallback<CommonCallbackInfo> callback);
    void Destroy();
    void SetUrlBase(std::string_view urlBase);
    void SetLoginCallback(DelegateUserCallback<ResponseAccountInfo> callback);
    void SetLogoutCallback(DelegateUserCallback<ResponseAccountInfo> callback);
    template <class T> void SetCallback(CallbackType type, DelegateUserCallback<T> callback) {
        (*userCallbackDict)[type] = std::move(callback);
    }
    template <class T> void SendEvent(CallbackType type, RillErrorCode code, const std::shared_ptr<T>& info) {
        CallUserCallback<T>(userCallbackDict.get(), type, code, info);
    }

    void ShowLogin();
    void ShowLogout();
    void ShowSwitchAccount();
    void ShowPersonCenter();
    void ShowBindPhone();
    void ShowBindPhoneForChannel(const std::optional<std::string>& channelName,
                                 const std::optional<std::string>& uid,
                                 const std::optional<std::string>& channelID,
                                 const std::optional<std::string>& openID,
                                 const std::optional<std::string>& token);
    void InitDialog() {}
    void DisposeDialog();

    // "_RillSDKRoot", kept across scene loads, made on first read.
    Engine::GameObject* DialogRoot();
    std::shared_ptr<const UserCallbackMap> UserCallbackDict() const { return userCallbackDict; }
    bool IsInit() const { return mIsInit; }

private:
    std::shared_ptr<UserCallbackMap> userCallbackDict = std::make_shared<UserCallbackMap>();
    bool isFirstTime = true;
    bool isAutoLogin = false;
    bool mIsInit = false;
    Engine::Ref<Engine::GameObject> _dialogRoot;
    static inline std::mutex _syncRoot;
};

} // namespace RillSDK
