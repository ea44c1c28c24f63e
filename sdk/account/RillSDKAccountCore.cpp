/*
 * Talks to the account server and keeps the login state: the current account, the saved accounts
 * and the auto-login flag. A request builds its JSON fields and passes them to Send; the reply
 * goes through CommonParseResponse, which yields an error code and a record for the caller's
 * callback. The Callback methods are the second half: given that code and record, they show
 * messages, and for login and logout they also update the state. RequestLogin itself stores
 * nothing, so a login counts only after its result has been passed to CallbackLogin. The saved
 * accounts are loaded on first use and written back after a change.
 */
#include "sdk/account/RillSDKAccountCore.h"

#include "engine/core/Log.h"
#include "foundation/web/HttpUtils.h"
#include "foundation/web/JsonHelper.h"
#include "sdk/account/AccountSettings.h"
#include "sdk/account/KeyStore.h"
#include "sdk/account/RillSDKDataKey.h"
#include "sdk/account/RillUtils.h"
#include "sdk/account/ServerErrorCode.h"
#include "sdk/account/ServerField.h"
#include "sdk/account/TextConst.h"
#include "sdk/account/TokenProtector.h"

#include <algorithm>
#include <array>

namespace RillSDK {

namespace {

using nlohmann::ordered_json;

std::unique_ptr<RillSDKAccountCore>& Holder() {
    static std::unique_ptr<RillSDKAccountCore> instance;
    return instance;
}

// The array size has to match the number of rows: a larger size would leave pairs of empty strings
// at the end, and an empty code would match one of them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTranslations{{
    {ServerErrorCode::INVALID_USER_ID, "用户名错误"},
    {ServerErrorCode::PERMISSION_ERROR, "权限不足"},
    {ServerErrorCode::INVALID_TOKEN, "令牌无效，请重新登录"},
    {ServerErrorCode::TOKEN_OPENID_MISMATCH, "登录失败"},
    {ServerErrorCode::TOKEN_EXPIRE, "登录信息已过期，请重新登录"},
    {ServerErrorCode::FAIL_TO_FIND_ACCOUNT, "找不到用户"},
    {ServerErrorCode::ACCOUNT_BINDED_PREVIOUSLY, "该账号已被绑定"},
    {ServerErrorCode::INVALID_SMS_CODE, "无效的验证码"},
    {ServerErrorCode::SMS_CODE_EXCEEDS_LIMITS, "超过次数限制"},
    {ServerErrorCode::SMS_CODE_EXCEEDS_UP_LIMITS, "超过当天次数限制"},
    {ServerErrorCode::SMS_CODE_NOT_MATCH, "验证码不匹配"},
    {ServerErrorCode::SMS_CODE_EXPIRE, "验证码已过期"},
    {ServerErrorCode::SMS_CODE_TRY_TOO_MANY_TIMES, "验证码尝试次数过多"},
    {ServerErrorCode::INVALID_ACCOUNT_PASSOWRD, "账号密码错误"},
    {"100", "非法参数"},
}};

bool NonEmpty(const std::optional<std::string>& s) {
    return s && !s->empty();
}

// The pattern must contain both {0} and {1}: if one is absent, find returns npos and replace
// throws std::out_of_range.
std::string Format(std::string_view pattern, std::string_view a, std::string_view b) {
    std::string out(pattern);
    out.replace(out.find("{0}"), 3, a);
    out.replace(out.find("{1}"), 3, b);
    return out;
}

} // namespace

RillSDKAccountCore& RillSDKAccountCore::Instance() {
    auto& instance = Holder();
    if (!instance) {
        instance = std::make_unique<RillSDKAccountCore>();
    }
    return *instance;
}

void RillSDKAccountCore::ResetForTests() {
    Holder().reset();
}

void RillSDKAccountCore::Init() {
    IsLoginAttempt = false;
    curAccount = nullptr;
}

// The prefix test is case-sensitive, so an address that starts with HTTPS in capitals is refused
// too. The base has to end with a slash, because the endpoints append their paths directly to it.
void RillSDKAccountCore::SetUrlBase(std::string_view urlBase) {
    const bool https = urlBase.starts_with("https://");
    const bool http = urlBase.starts_with("http://");
    if (!https && !(http && AccountSettings::Get().allowHttp)) {
        Engine::Log::Error("account server address refused: it must use https");
        urlconfig.SetUrlBase("");
        return;
    }
    urlconfig.SetUrlBase(std::string(urlBase));
}

// The record is created for failures too, so a callback gets a non-null record whatever the code.
// T needs the three service fields of ResponseInfo.
template <class T>
std::pair<RillErrorCode, std::shared_ptr<T>>
RillSDKAccountCore::CommonParseResponse(ResponseCode responseCode, const std::optional<std::string>& text) {
    auto [code, error] = HttpUtils::GetRillErrorCode(responseCode, text);
    auto record = std::make_shared<T>();
    record->serviceErrorCode = error.code;
    record->serviceMsg = error.msg;
    record->serviceErrorCodeTranslated = TranslateServiceErrorCode(error.code, error.msg);
    return {code, record};
}

// The template body is in this source file, so other source files can link only against the types
// instantiated here. A new record type needs its own line.
template std::pair<RillErrorCode, std::shared_ptr<ResponseAccountInfo>>
RillSDKAccountCore::CommonParseResponse<ResponseAccountInfo>(ResponseCode, const std::optional<std::string>&);
template std::pair<RillErrorCode, std::shared_ptr<CommonCallbackInfo>>
RillSDKAccountCore::CommonParseResponse<CommonCallbackInfo>(ResponseCode, const std::optional<std::string>&);

// Picks the text to show in three steps. Without a code the server message is passed on as it is,
// possibly unset. A code in the table gives its fixed text, so "100" gives 非法参数 whatever the
// message says. A code not in the table gives the server message, or MSG_UNKNOW_ERROR when that is
// unset or empty.
std::optional<std::string>
RillSDKAccountCore::TranslateServiceErrorCode(const std::optional<std::string>& code,
                                              const std::optional<std::string>& msgResponse) {
    if (!code) {
        return msgResponse;
    }
    for (const auto& [key, text] : kTranslations) {
        if (*code == key) {
            return std::string(text);
        }
    }
    return NonEmpty(msgResponse) ? *msgResponse : std::string(TextConst::MSG_UNKNOW_ERROR);
}

void RillSDKAccountCore::Send(std::string_view what, std::string url, const ordered_json& fields, bool isPost,
                              std::function<void(ResponseCode, const std::optional<std::string>&)> done) {
    // Bodies and addresses carry credentials: only the kind of request is logged.
    Engine::Log::Info("account request: " + std::string(what));
    HttpUtils::HttpRequest(std::move(url), fields, std::move(done), isPost);
}

void RillSDKAccountCore::RequestSmsCode(const std::string& phoneNumber,
                                        CommonCallbackPtr<CommonCallbackInfo> callback, bool isBind) {
    ordered_json body{{"mobile", phoneNumber}, {"purpose", isBind ? "bind" : "verify"}};
    Send("sms code", urlconfig.SmsCodeGenerate(), body, true,
         [callback](ResponseCode rc, const std::optional<std::string>& text) {
             auto [code, record] = CommonParseResponse<CommonCallbackInfo>(rc, text);
             if (callback) {
                 callback->OnFinish(code, record);
             }
         });
}

void RillSDKAccountCore::RequestSmsValidate(const std::string& phoneNumber, const std::string& smsCode,
                                            CommonCallbackPtr<CommonCallbackInfo> callback) {
    ordered_json query{{"mobile", phoneNumber}, {"smscode", smsCode}};
    Send("sms check", urlconfig.SmsCodeValidate(), query, false,
         [callback](ResponseCode rc, const std::optional<std::string>& text) {
             auto [code, record] = CommonParseResponse<CommonCallbackInfo>(rc, text);
             if (callback) {
                 callback->OnFinish(code, record);
             }
         });
}

void RillSDKAccountCore::ChangePasswordWithSmsCode(const std::string& phoneNumber,
                                                   const std::string& password, const std::string& smsCode,
                                                   CommonCallbackPtr<ResponseAccountInfo> callback) {
    ordered_json body{{"acctype", ServerField::ACCTYPE_PHONE_NUMBER},
                      {"accid", phoneNumber},
                      {"smscode", smsCode},
                      {"password", password}};
    Send("set password", urlconfig.SetPassword(), body, true,
         [callback](ResponseCode rc, const std::optional<std::string>& text) {
             auto [code, record] = CommonParseResponse<ResponseAccountInfo>(rc, text);
             if (callback) {
                 callback->OnFinish(code, record);
             }
         });
}

// Binds a phone number to the account CurAccount returns. Success outside channel mode also swaps
// the saved entry for a phone entry and starts a token login with it; in channel mode the saved
// list is left alone.
void RillSDKAccountCore::BindPhoneNumber(const std::string& accType, const std::string& phoneNumber,
                                         const std::string& smsCode,
                                         CommonCallbackPtr<ResponseAccountInfo> callback) {
    const AccountPtr current = CurAccount();
    if (!current || !current->openID || !current->token) {
        // Nothing to bind: reported as a failure without a request.
        auto record = std::make_shared<ResponseAccountInfo>();
        record->serviceErrorCodeTranslated = std::string(TextConst::MSG_UNKNOW_ERROR);
        if (callback) {
            callback->OnFinish(RillErrorCode::ERROR_COMMON_FAIL, record);
        }
        return;
    }
    ordered_json body{{"acctype", accType},
                      {"openid", *current->openID},
                      {"mobile", phoneNumber},
                      {"smscode", smsCode},
                      {"token", *current->token}};
    if (curAccountChannel && NonEmpty(curAccountChannel->uid)) {
        body["uid"] = *curAccountChannel->uid;
    }
    // The guest whose saved entry the bound phone account replaces.
    const std::string boundOpenID = *current->openID;
    // Both values are copied because the current account may have changed by the time the reply
    // arrives.
    const std::string token = *current->token;
    Send("bind", urlconfig.Bind(), body, true,
         [callback, boundOpenID, token](ResponseCode rc, const std::optional<std::string>& text) {
             auto [code, record] = CommonParseResponse<ResponseAccountInfo>(rc, text);
             // Fetched when the reply arrives instead of capturing this, since ResetForTests may
             // have destroyed the client that sent the request.
             RillSDKAccountCore& core = Instance();
             if (code == RillErrorCode::COMMON_SUCC) {
                 const auto reply = ordered_json::parse(text.value_or(""), nullptr, false);
                 const auto mobile = JsonHelper::TryGetString(&reply, "mobile");
                 const auto openid = JsonHelper::TryGetString(&reply, "openid");
                 if (!NonEmpty(mobile) || !NonEmpty(openid)) {
                     code = RillErrorCode::ERROR_COMMON_FAIL;
                 } else if (!core.ThirdChannelMode) {
                     auto phone = std::make_shared<AccountData>(
                         mobile, openid, token, std::string(ServerField::ACCTYPE_PHONE_NUMBER));
                     const auto& list = core.SavedAccountList();
                     auto it = std::find_if(list.begin(), list.end(),
                                            [&](const AccountPtr& a) { return a->openID == boundOpenID; });
                     if (it != list.end()) {
                         // The delete comes before RequestLoginWithData, which inserts at the
                         // front and would shift the index. With the saved list A, guest, B the
                         // index is 1; deleting leaves A, B, and a new phone entry makes it phone,
                         // A, B.
                         core.DelAccountData(static_cast<int>(it - list.begin()));
                     }
                     // The token from before the bind is used with the new openid. The callback is
                     // null, so the caller hears the bind result, not the outcome of this login.
                     core.RequestLoginWithData(phone, nullptr);
                 }
             }
             if (callback) {
                 callback->OnFinish(code, record);
             }
         });
}

// Builds the body for one login mode and checks the reply; the current account and IsLogin are
// left to CallbackLogin. Missing arguments are sent as empty strings.
void RillSDKAccountCore::RequestLogin(const std::optional<std::string>& username,
                                      const std::optional<std::string>& password,
                                      const std::optional<std::string>& smsCode,
                                      CommonCallbackPtr<ResponseAccountInfo> callback, LoginMode loginMode) {
    const std::string accid = username.value_or("");
    ordered_json body;
    switch (loginMode) {
    case LoginMode::PASSWORD:
        body = {{"acctype", ServerField::ACCTYPE_PHONE_NUMBER},
                {"accid", accid},
                {"password", password.value_or("")}};
        break;
    case LoginMode::SMS_CODE:
        body = {{"acctype", ServerField::ACCTYPE_PHONE_NUMBER},
                {"accid", accid},
                {"smscode", smsCode.value_or("")}};
        break;
    case LoginMode::DEVICE_ID:
        body = {{"acctype", ServerField::ACCTYPE_DEVICE_ID}, {"accid", accid}};
        break;
    // In this mode the password argument carries the token and username carries the openID, as
    // RequestLoginWithData passes them.
    case LoginMode::OPEN_TOKEN:
        body = {
            {"acctype", ServerField::ACCTYPE_OPEN_TOKEN}, {"accid", accid}, {"token", password.value_or("")}};
        break;
    }
    // The acctype set in the switch is read back here for the log line. A new mode has to set it
    // as well, or get<std::string> throws on the null value.
    Send("login (" + body["acctype"].get<std::string>() + ")", urlconfig.Login(), body, true,
         [callback](ResponseCode rc, const std::optional<std::string>& text) {
             auto [code, record] = CommonParseResponse<ResponseAccountInfo>(rc, text);
             if (code == RillErrorCode::COMMON_SUCC) {
                 const auto reply = ordered_json::parse(text.value_or(""), nullptr, false);
                 auto openid = JsonHelper::TryGetString(&reply, "openid");
                 auto accid = JsonHelper::TryGetString(&reply, "accid");
                 auto token = JsonHelper::TryGetString(&reply, "token");
                 auto acctype = JsonHelper::TryGetString(&reply, "acctype");
                 if (NonEmpty(openid) && NonEmpty(accid) && NonEmpty(token) && NonEmpty(acctype)) {
                     record->openID = openid;
                     record->accID = accid;
                     record->token = token;
                     record->accType = acctype;
                     record->jsonResponse = text;
                 } else {
                     code = RillErrorCode::ERROR_COMMON_FAIL;
                 }
             }
             if (callback) {
                 callback->OnFinish(code, record);
             }
         });
}

// Logs in again with a known account. It becomes current and moves to the front of the saved list
// before the server answers, because CallbackLogin does not store replies of the open-token type.
// Without an openID or token nothing changes, no request is sent and the callback is not called.
void RillSDKAccountCore::RequestLoginWithData(const AccountPtr& data,
                                              CommonCallbackPtr<ResponseAccountInfo> callback) {
    if (!data || !data->openID || !data->token) {
        return;
    }
    SetCurAccount(data);
    AddAccountData(data);
    RequestLogin(data->openID, data->token, std::nullopt, std::move(callback), LoginMode::OPEN_TOKEN);
}

// Ends the login locally, without a request, and runs the callback before returning. The current
// account, phone number and auto-login flag are cleared in CallbackLogout.
void RillSDKAccountCore::RequestLogout(const CommonCallbackPtr<ResponseAccountInfo>& callback) {
    auto record = std::make_shared<ResponseAccountInfo>();
    IsLogin = false;
    if (callback) {
        callback->OnFinish(RillErrorCode::COMMON_SUCC, record);
    }
}

void RillSDKAccountCore::ShowMessage(std::string_view text, Action confirm) {
    if (ui) {
        ui->ShowMessage(TextConst::TITLE_ERROR, text, std::move(confirm), {});
    } else {
        Engine::Log::Warning(std::string(TextConst::TITLE_ERROR) + ": " + std::string(text));
    }
}

void RillSDKAccountCore::ShowDialogState(DialogState state) {
    if (ui) {
        ui->ShowDialogState(state);
    }
}

// Shared first step of CallbackLogin and CallbackLogout. Success and cancel return true and show
// nothing; a time-out has its own text; other codes show the translated text when the record has
// one.
bool RillSDKAccountCore::CallbackSdkCommon(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
    if (code == RillErrorCode::COMMON_SUCC || code == RillErrorCode::ERROR_COMMON_CANCEL) {
        return true;
    }
    if (code == RillErrorCode::ERROR_COMMON_CONNECTION_TIME_OUT) {
        ShowMessage(TextConst::MSG_CONN_TIME_OUT);
    } else if (info && info->serviceErrorCodeTranslated) {
        ShowMessage(*info->serviceErrorCodeTranslated);
    }
    return false;
}

// Unlike in CallbackSdkCommon, a cancel returns false here. The limit error is tested before the
// time-out and the general text, because it offers the user a text message to send instead of a
// plain error.
bool RillSDKAccountCore::CallbackRequestSmsCode(RillErrorCode code,
                                                const std::shared_ptr<ResponseInfo>& info) {
    if (code == RillErrorCode::COMMON_SUCC) {
        return true;
    }
    if (info && info->serviceErrorCode == ServerErrorCode::SMS_CODE_EXCEEDS_LIMITS) {
        const std::string body(smsCodeUsage == SmsUsage::BIND_PHONE_NUM ? TextConst::SMS_BODY_BIND
                                                                        : TextConst::SMS_BODY_VERIFY);
        const std::string receiver = AccountSettings::Get().smsReceiver;
        // A weak pointer, so the confirm action does not keep the UI alive; confirming after the
        // UI is gone does nothing.
        std::weak_ptr<IAccountUi> weakUi = ui;
        ShowMessage(Format(TextConst::MSG_SMS_CODE_EXCEEDS_LIMITS, body, receiver), [weakUi, receiver, body] {
            if (auto live = weakUi.lock()) {
                live->ComposeSms(receiver, body);
            }
        });
    } else if (code == RillErrorCode::ERROR_COMMON_CONNECTION_TIME_OUT) {
        ShowMessage(TextConst::MSG_CONN_TIME_OUT);
    } else if (info && info->serviceErrorCodeTranslated) {
        ShowMessage(*info->serviceErrorCodeTranslated);
    }
    return false;
}

bool RillSDKAccountCore::CallbackLogin(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
    const bool answer = CallbackSdkCommon(code, info);
    // ERROR_COMMON_FAIL is the one code that ends the login. After a time-out or a cancel neither
    // branch runs, so the current account, IsLogin and the auto-login flag keep their values.
    if (code == RillErrorCode::ERROR_COMMON_FAIL) {
        curAccount = nullptr;
        IsLogin = false;
        SetAutoLoginNextTime(false);
        if (info && (info->serviceErrorCode == ServerErrorCode::INVALID_TOKEN ||
                     info->serviceErrorCode == ServerErrorCode::TOKEN_EXPIRE)) {
            ShowDialogState(DialogState::LOGIN_CHOOSE_ACCOUNT_TYPE);
        }
    } else if (code == RillErrorCode::COMMON_SUCC) {
        auto account = std::dynamic_pointer_cast<ResponseAccountInfo>(info);
        // A token login was already made current and saved by RequestLoginWithData, so its reply
        // is not stored again.
        if (account && account->accType != ServerField::ACCTYPE_OPEN_TOKEN) {
            const std::string accid = account->accID.value_or("");
            // For a device login the shortened guest name is stored instead of the accid, and
            // AddAccountData matches entries by that name.
            const std::string dispName =
                account->accType == ServerField::ACCTYPE_DEVICE_ID ? GetGuestDispName(accid) : accid;
            if (!dispName.empty() && NonEmpty(account->openID) && NonEmpty(account->token)) {
                auto data = std::make_shared<AccountData>(dispName, account->openID, account->token,
                                                          account->accType);
                SetCurAccount(data);
                AddAccountData(data);
            }
        }
        IsLogin = true;
        SetAutoLoginNextTime(true);
    }
    return answer;
}

// Clears the per-user values on success only, and keeps the saved accounts. NeedLoginAfterLogout
// decides whether the username dialog follows.
bool RillSDKAccountCore::CallbackLogout(RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
    const bool answer = CallbackSdkCommon(code, info);
    if (code == RillErrorCode::COMMON_SUCC) {
        IsLogin = false;
        curAccount = nullptr;
        curPhoneNumber.reset();
        CurSmsCode.reset();
        SetAutoLoginNextTime(false);
        if (NeedLoginAfterLogout) {
            ShowDialogState(DialogState::LOGIN_CHOOSE_USERNAME);
        }
    }
    return answer;
}

const std::vector<RillSDKAccountCore::AccountPtr>& RillSDKAccountCore::SavedAccountList() {
    if (!savedListLoaded) {
        LoadSavedList();
    }
    return savedAccountList;
}

void RillSDKAccountCore::SetSavedAccountList(std::vector<AccountPtr> list) {
    savedAccountList = std::move(list);
    savedListLoaded = true;
    WriteSavedList();
}

// Reads the stored JSON array into memory. Entries that are not objects, lack one of the four
// values or have a tampered token are skipped one by one, so a bad entry does not cost the others.
// Text that is not an array leaves the list empty.
void RillSDKAccountCore::LoadSavedList() {
    // Set before the early returns, so a failed load counts as loaded and is not repeated on every
    // access.
    savedListLoaded = true;
    savedAccountList.clear();
    if (!KeyStore::Current().GetKey()) {
        // Blocks WriteSavedList for the life of this client, so accounts added meanwhile stay in
        // memory and the stored list is not overwritten.
        savedListKept = true;
        return;
    }
    const std::string text = RillUtils::GetData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST);
    const auto json = ordered_json::parse(text, nullptr, false);
    if (!json.is_array()) {
        return;
    }
    bool plainSeen = false;
    for (const auto& item : json) {
        if (!item.is_object()) {
            continue;
        }
        std::array<std::optional<std::string>, 4> values;
        const std::array<std::string_view, 4> keys{RillSDKDataKey::USERNAME_PHONENUMBER,
                                                   RillSDKDataKey::OPENID, RillSDKDataKey::TOKEN,
                                                   RillSDKDataKey::ACCTYPE};
        for (std::size_t k = 0; k < keys.size(); ++k) {
            auto it = item.find(keys[k]);
            if (it != item.end() && !it->is_null()) {
                values[k] = it->is_string() ? it->get<std::string>() : it->dump();
            }
        }
        if (!std::all_of(values.begin(), values.end(), [](const auto& v) { return v.has_value(); })) {
            continue;
        }
        TokenProtector::Opened token = TokenProtector::Open(*values[2]);
        if (token.kind == TokenProtector::Kind::Tampered) {
            Engine::Log::Warning("saved account refused: its token does not verify");
            continue;
        }
        // A plain token is accepted and remembered, so that the list is rewritten after the loop
        // with every token protected.
        plainSeen |= token.kind == TokenProtector::Kind::Plain;
        savedAccountList.push_back(
            std::make_shared<AccountData>(values[0], values[1], token.token, values[3]));
    }
    if (plainSeen) {
        WriteSavedList();
    }
}

void RillSDKAccountCore::WriteSavedList() {
    if (savedListKept) {
        return;
    }
    ordered_json list = ordered_json::array();
    for (const AccountPtr& a : savedAccountList) {
        // Unset fields are stored as empty strings, since LoadSavedList drops an entry whose value
        // is missing or null.
        list.push_back({{RillSDKDataKey::USERNAME_PHONENUMBER, a->dispName.value_or("")},
                        {RillSDKDataKey::OPENID, a->openID.value_or("")},
                        {RillSDKDataKey::TOKEN, TokenProtector::Protect(a->token.value_or(""))},
                        {RillSDKDataKey::ACCTYPE, a->accType.value_or("")}});
    }
    // The replace handler swaps invalid UTF-8 for a replacement character; the default handler
    // would throw and the list would not be saved.
    RillUtils::SaveData(RillSDKDataKey::SAVED_ACCOUNT_DATA_LIST,
                        list.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Entries are matched by dispName alone. A match takes over the new openID, token and accType and
// moves to the front. The existing object is changed in place, so other holders of that pointer
// see the new values.
void RillSDKAccountCore::AddAccountData(const AccountPtr& accData) {
    SavedAccountList();
    auto it = std::find_if(savedAccountList.begin(), savedAccountList.end(),
                           [&](const AccountPtr& a) { return a->dispName == accData->dispName; });
    if (it != savedAccountList.end()) {
        AccountPtr entry = *it;
        if (entry != accData) {
            entry->openID = accData->openID;
            entry->token = accData->token;
            entry->accType = accData->accType;
        }
        savedAccountList.erase(it);
        savedAccountList.insert(savedAccountList.begin(), entry);
    } else {
        savedAccountList.insert(savedAccountList.begin(), accData);
        if (savedAccountList.size() > MAX_SIZE_SAVED_DATA) {
            // New entries go to the front, so the cut drops the one at the back: with ten saved,
            // an eleventh pushes out the last.
            savedAccountList.resize(MAX_SIZE_SAVED_DATA);
        }
    }
    WriteSavedList();
}

// The list is loaded first, so num is checked against the stored entries. An index outside the
// range is ignored without a write.
void RillSDKAccountCore::DelAccountData(int num) {
    SavedAccountList();
    if (num >= 0 && num < static_cast<int>(savedAccountList.size())) {
        savedAccountList.erase(savedAccountList.begin() + num);
        WriteSavedList();
    }
}

bool RillSDKAccountCore::IsGuestAccountSaved() {
    const auto& list = SavedAccountList();
    return std::any_of(list.begin(), list.end(),
                       [](const AccountPtr& a) { return a->accType == ServerField::ACCTYPE_DEVICE_ID; });
}

// Uses the last seven characters of the device ID, or all of it when it is shorter: abcdefghij has
// ten, so substr starts at 3 and gives defghij, while abc stays abc.
std::string RillSDKAccountCore::GetGuestDispName(std::string_view deviceID) {
    return std::string(TextConst::NAME_GUEST_PRE) +
           std::string(deviceID.size() < 7 ? deviceID : deviceID.substr(deviceID.size() - 7));
}

bool RillSDKAccountCore::IsAutoLoginNextTime() const {
    return RillUtils::GetData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME) == "1";
}

void RillSDKAccountCore::SetAutoLoginNextTime(bool value) {
    RillUtils::SaveData(RillSDKDataKey::AUTO_LOGIN_NEXT_TIME, value ? "1" : "0");
}

// The result may be null in either mode, for instance when SetSmsCodeUsage turned on channel mode
// with no channel record stored, so check it before use.
RillSDKAccountCore::AccountPtr RillSDKAccountCore::CurAccount() const {
    return ThirdChannelMode ? AccountPtr(curAccountChannel) : curAccount;
}

// A non-null account ends channel mode, and a phone account also sets curPhoneNumber. Null clears
// the account and leaves both as they are.
void RillSDKAccountCore::SetCurAccount(AccountPtr value) {
    if (value) {
        if (value->accType == ServerField::ACCTYPE_PHONE_NUMBER) {
            curPhoneNumber = value->dispName;
        }
        ThirdChannelMode = false;
    }
    curAccount = std::move(value);
}

void RillSDKAccountCore::SetCurAccountChannel(ChannelPtr value) {
    ThirdChannelMode = value != nullptr;
    curAccountChannel = std::move(value);
}

// Channel mode follows the usage: any value but BIND_PHONE_NUM_CHANNEL switches it off, though the
// stored channel record stays.
void RillSDKAccountCore::SetSmsCodeUsage(SmsUsage value) {
    smsCodeUsage = value;
    ThirdChannelMode = value == SmsUsage::BIND_PHONE_NUM_CHANNEL;
}

std::string RillSDKAccountCore::CurDispUserName() const {
    if (!ThirdChannelMode && curAccount && curAccount->dispName) {
        return *curAccount->dispName;
    }
    return curPhoneNumber.value_or("");
}

bool RillSDKAccountCore::IsCurGuest() const {
    const AccountPtr current = CurAccount();
    return current && current->accType == ServerField::ACCTYPE_DEVICE_ID;
}

} // namespace RillSDK
