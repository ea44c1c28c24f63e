/*
 * Exposes the account module to Lua: each bound function is a thin free function that forwards to
 * the RillSDKAccount facade or reads a value from RillSDKAccountCore. Script callbacks travel the
 * other way, wrapped by ScriptCallback into host callbacks that turn the response record into a
 * string table before calling the script. Register ties the functions to their script names.
 */
#include "sdk/account/RillSDK_RillSDKAccountWrap.h"

#include "engine/core/Log.h"
#include "engine/script/LuaBind.h"
#include "engine/script/LuaFunction.h"
#include "engine/script/LuaRegistrar.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/account/RillSDKAccountCore.h"

#include <exception>
#include <map>

namespace {

using Engine::LuaFunction;
using namespace RillSDK;

using Fields = std::map<std::string, std::string>;

// An absent value adds no key, so the script reads nil for it, whereas a present but empty string
// still arrives as "".
void Put(Fields& out, const char* key, const std::optional<std::string>& value) {
    if (value) {
        out.emplace(key, *value);
    }
}

// The record as a table of its text fields; nil members are left out.
Fields ToTable(const ResponseInfo* info) {
    Fields out;
    if (info == nullptr) {
        return out;
    }
    Put(out, "serviceErrorCode", info->serviceErrorCode);
    Put(out, "serviceMsg", info->serviceMsg);
    Put(out, "serviceErrorCodeTranslated", info->serviceErrorCodeTranslated);
    // The account fields exist only in the derived record, so the runtime type decides whether
    // they are added; other records yield just the three service fields.
    if (const auto* account = dynamic_cast<const ResponseAccountInfo*>(info)) {
        Put(out, "openID", account->openID);
        Put(out, "accID", account->accID);
        Put(out, "token", account->token);
        Put(out, "accType", account->accType);
        Put(out, "jsonResponse", account->jsonResponse);
    }
    return out;
}

// A host callback that calls the script function with (code, record table); a script error is logged.
template <class T> DelegateUserCallback<T> ScriptCallback(LuaFunction func) {
    // An empty script function gives an empty host callback instead of a wrapper around nothing.
    if (!func) {
        return {};
    }
    // std::function needs a copyable target, so the script function is held through a shared
    // pointer; copies of the callback then share one function, which lives until the last copy is
    // gone.
    auto shared = std::make_shared<LuaFunction>(std::move(func));
    return [shared](RillErrorCode code, const std::shared_ptr<T>& info) {
        try {
            if (info) {
                shared->Call(static_cast<int>(code), ToTable(info.get()));
            } else {
                // Without a record the script gets the code alone, so its second parameter is nil
                // rather than an empty table.
                shared->Call(static_cast<int>(code));
            }
        } catch (const std::exception& e) {
            // The error stops here; otherwise it would unwind into the account code that invoked
            // the callback.
            Engine::Log::Exception(e);
        }
    };
}

RillSDKAccount& Facade() {
    return RillSDKAccount::Instance();
}

void Init(LuaFunction callback) {
    Facade().Init(ScriptCallback<CommonCallbackInfo>(std::move(callback)));
}
void Destroy() {
    Facade().Destroy();
}
void SetUrlBase(std::string urlBase) {
    Facade().SetUrlBase(urlBase);
}
void SetLoginCallback(LuaFunction callback) {
    Facade().SetLoginCallback(ScriptCallback<ResponseAccountInfo>(std::move(callback)));
}
void SetLogoutCallback(LuaFunction callback) {
    Facade().SetLogoutCallback(ScriptCallback<ResponseAccountInfo>(std::move(callback)));
}
// The number from the script is cast without a range check, so it must match a CallbackType value.
void SetCallback(int type, LuaFunction callback) {
    Facade().SetCallback(static_cast<CallbackType>(type),
                         ScriptCallback<ResponseAccountInfo>(std::move(callback)));
}
void ShowLogin() {
    Facade().ShowLogin();
}
void ShowLogout() {
    Facade().ShowLogout();
}
void ShowSwitchAccount() {
    Facade().ShowSwitchAccount();
}
void ShowPersonCenter() {
    Facade().ShowPersonCenter();
}
void ShowBindPhone() {
    Facade().ShowBindPhone();
}
// All five parameters are strings, so swapping two would still compile; the order has to stay the
// same as in the facade call and in the scripts.
void ShowBindPhoneForChannel(std::string channelName, std::string uid, std::string channelID,
                             std::string openID, std::string token) {
    Facade().ShowBindPhoneForChannel(channelName, uid, channelID, openID, token);
}
// This getter and the two below read the core directly, not through the facade.
std::string GetUrlBase() {
    return RillSDKAccountCore::Instance().Urls().UrlBase();
}
bool IsLogin() {
    return RillSDKAccountCore::Instance().IsLogin;
}
std::string CurDispUserName() {
    return RillSDKAccountCore::Instance().CurDispUserName();
}

} // namespace

void RillSDK_RillSDKAccountWrap::Register(Engine::LuaRegistrar& r) {
    using namespace Engine;
    // The functions belong to the class opened here, so each one has to be registered before
    // EndClass. The quoted names are what scripts call, and renaming one breaks them.
    r.BeginClass<RillSDKAccount>("RillSDKAccount");
    r.Function("Init", &LuaFunctionOf<&Init>);
    r.Function("Destroy", &LuaFunctionOf<&Destroy>);
    r.Function("SetUrlBase", &LuaFunctionOf<&SetUrlBase>);
    r.Function("SetLoginCallback", &LuaFunctionOf<&SetLoginCallback>);
    r.Function("SetLogoutCallback", &LuaFunctionOf<&SetLogoutCallback>);
    r.Function("SetCallback", &LuaFunctionOf<&SetCallback>);
    r.Function("ShowLogin", &LuaFunctionOf<&ShowLogin>);
    r.Function("ShowLogout", &LuaFunctionOf<&ShowLogout>);
    r.Function("ShowSwitchAccount", &LuaFunctionOf<&ShowSwitchAccount>);
    r.Function("ShowPersonCenter", &LuaFunctionOf<&ShowPersonCenter>);
    r.Function("ShowBindPhone", &LuaFunctionOf<&ShowBindPhone>);
    r.Function("ShowBindPhoneForChannel", &LuaFunctionOf<&ShowBindPhoneForChannel>);
    r.Function("GetUrlBase", &LuaFunctionOf<&GetUrlBase>);
    r.Function("IsLogin", &LuaFunctionOf<&IsLogin>);
    r.Function("CurDispUserName", &LuaFunctionOf<&CurDispUserName>);
    r.EndClass();
}
