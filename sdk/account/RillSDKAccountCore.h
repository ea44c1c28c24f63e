#pragma once

#include "foundation/web/ResponseCode.h"
#include "foundation/web/RillErrorCode.h"
#include "sdk/account/AccountData.h"
#include "sdk/account/AccountDataChannel.h"
#include "sdk/account/AuthType.h"
#include "sdk/account/CommonCallback.h"
#include "sdk/account/CommonCallbackInfo.h"
#include "sdk/account/IAccountUi.h"
#include "sdk/account/LoginMode.h"
#include "sdk/account/ResponseAccountInfo.h"
#include "sdk/account/SmsUsage.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace RillSDK {

// The account service client: requests to the account server, result mapping, the current account, the
// saved accounts and the auto-login flag. Main thread only.
class RillSDKAccountCore {
public:
    using AccountPtr = std::shared_ptr<AccountData>;
    using ChannelPtr = std::shared_ptr<AccountDataChannel>;
    using Action = IAccountUi::Action;

    // The five endpoints, each the base followed directly by its path.
    class UrlConfig {
    public:
        const std::string& UrlBase() const { return urlBase; }
        void SetUrlBase(std::string value) { urlBase = std::move(value); }
        std::string SmsCodeGenerate() const { return urlBase + "sms/generate"; }
        std::string SmsCodeValidate() const { return urlBase + "sms/validate"; }
        std::string SetPassword() const { return urlBase + "accounts/password"; }
        std::string Bind() const { return urlBase + "accounts/bind"; }
        std::string Login() const { return urlBase + "accounts"; }

    private:
        std::string urlBase;
    };

    static constexpr int MAX_SIZE_SAVED_DATA = 10;

    static RillSDKAccountCore& Instance();
    // A fresh client (and a reloaded saved list) for the next use.
    static void ResetForTests();

    // Where the client's boxes and state changes go.
    void SetUi(std::shared_ptr<IAccountUi> value) { ui = std::move(value); }

    void Init();
    // An address that is not https is refused (and the base left unset) unless the development setting
    // allows http.
    void SetUrlBase(std::string_view urlBase);
    const UrlConfig& Urls() const { return urlconfig; }

    void RequestSmsCode(const std::string& phoneNumber, CommonCallbackPtr<CommonCallbackInfo> callback,
                        bool isBind);
    void RequestSmsValidate(const std::string& phoneNumber, const std::string& smsCode,
                            CommonCallbackPtr<CommonCallbackInfo> callback);
    void ChangePasswordWithSmsCode(const std::string& phoneNumber, const std::string& password,
                                   const std::string& smsCode,
                                   CommonCallbackPtr<ResponseAccountInfo> callback);
    void BindPhoneNumber(const std::string& accType, const std::string& phoneNumber,
                         const std::string& smsCode, CommonCallbackPtr<ResponseAccountInfo> callback);
    void RequestLogin(const std::optional<std::string>& username, const std::optional<std::string>& password,
                      const std::optional<std::string>& smsCode,
                      CommonCallbackPtr<ResponseAccountInfo> callback, LoginMode loginMode);
    void RequestLoginWithData(const AccountPtr& data, CommonCallbackPtr<ResponseAccountInfo> callback);
    void RequestLogout(const CommonCallbackPtr<ResponseAccountInfo>& callback);

    template <class T>
    static std::pair<RillErrorCode, std::shared_ptr<T>>
    CommonParseResponse(ResponseCode responseCode, const std::optional<std::string>& text);
    static std::optional<std::string>
    TranslateServiceErrorCode(const std::optional<std::string>& code,
                              const std::optional<std::string>& msgResponse);

    bool CallbackSdkCommon(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info);
    bool CallbackRequestSmsCode(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info);
    bool CallbackLogin(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info);
    bool CallbackLogout(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info);

    // Saved accounts, newest first.
    const std::vector<AccountPtr>& SavedAccountList();
    void SetSavedAccountList(std::vector<AccountPtr> list);
    void AddAccountData(const AccountPtr& accData);
    void DelAccountData(int num);
    bool IsGuestAccountSaved();
    static std::string GetGuestDispName(std::string_view deviceID);
    bool IsAutoLoginNextTime() const;
    void SetAutoLoginNextTime(bool value);

    // The channel record in channel mode, otherwise the own account.
    AccountPtr CurAccount() const;
    void SetCurAccount(AccountPtr value);
    const ChannelPtr& CurAccountChannel() const { return curAccountChannel; }
    void SetCurAccountChannel(ChannelPtr value);
    SmsUsage GetSmsCodeUsage() const { return smsCodeUsage; }
    void SetSmsCodeUsage(SmsUsage value);
    std::string CurDispUserName() const;
    std::string CurPhoneNumber() const { return curPhoneNumber.value_or(""); }
    void SetCurPhoneNumber(std::optional<std::string> value) { curPhoneNumber = std::move(value); }
    bool IsCurGuest() const;
    bool IsLoginCloseable() const { return true; }

    bool IsLogin = false;
    bool IsLoginAttempt = false;
    bool ThirdChannelMode = false;
    bool NeedLoginAfterLogout = false;
    AuthType PwdAuthType = AuthType::SMS_CODE;
    SmsUsage smsCodeUsage = SmsUsage::SET_PASSWORD;
    std::optional<std::string> CurSmsCode;
    AccountPtr curAccount;
    ChannelPtr curAccountChannel;
    std::optional<std::string> curPhoneNumber;

    std::string MsgBoxTitle;
    std::string MsgBoxText;
    Action MsgBoxCallbackConfirm;
    Action MsgBoxCallbackCancel;

private:
    // Sends one request; `done` gets the HTTP result on the main thread.
    void Send(std::string_view what, std::string url, const nlohmann::ordered_json& fields, bool isPost,
              std::function<void(ResponseCode, const std::optional<std::string>&)> done);
    void ShowMessage(std::string_view text, Action confirm = {});
    void ShowDialogState(DialogState state);
    void LoadSavedList();
    void WriteSavedList();

    UrlConfig urlconfig;
    std::shared_ptr<IAccountUi> ui;
    std::vector<AccountPtr> savedAccountList;
    bool savedListLoaded = false;
    // The stored list could not be opened (its key is unreadable): it is left as it is.
    bool savedListKept = false;
};

} // namespace RillSDK
