/*
 * Turns the host's account calls into dialog states and flags on the account client, and keeps the
 * host callbacks in one map keyed by callback type. The show operations send no requests: they
 * look at IsLogin and the current account, set flags such as IsLoginAttempt and
 * NeedLoginAfterLogout, then hand over to the dialog centre. Init comes first, because it reads
 * the stored auto-login flag that the first ShowLogin uses.
 */
#include "sdk/account/RillSDKAccount.h"

#include "engine/core/ResetRegistry.h"
#include "engine/core/SceneManager.h"
#include "sdk/account/AccountDataChannel.h"
#include "sdk/account/DialogCenter.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/RillSDKDefine.h"

namespace RillSDK {

namespace {

std::unique_ptr<RillSDKAccount>& Holder() {
    static std::unique_ptr<RillSDKAccount> instance;
    return instance;
}

RillSDKAccountCore& Core() {
    return RillSDKAccountCore::Instance();
}

void Show(DialogState state) {
    DialogCenter::Instance().ShowDialogState(state);
}

} // namespace

RillSDKAccount& RillSDKAccount::Instance() {
    auto& instance = Holder();
    if (!instance) {
        instance = std::make_unique<RillSDKAccount>();
    }
    return *instance;
}

// Holder is used rather than Instance, so a reset does not create a facade just to drop it. The
// root object is destroyed before instance.reset(), since the reference to it lives in the facade.
void RillSDKAccount::ResetForTests() {
    DialogCenter::ResetForTests();
    RillSDKAccountCore::ResetForTests();
    if (auto& instance = Holder()) {
        if (Engine::GameObject* root = instance->_dialogRoot.Get()) {
            Engine::Object::DestroyImmediate(root);
        }
        instance.reset();
    }
}

void RillSDKAccount::Init(DelegateUserCallback<CommonCallbackInfo> callback) {
    mIsInit = false;
    (*userCallbackDict)[CallbackType::INIT] = std::move(callback);
    RillSDKAccountCore& core = Core();
    core.Init();
    // Read before it is cleared: the stored flag is good for one start, and a successful login
    // sets it again in CallbackLogin.
    isAutoLogin = core.IsAutoLoginNextTime();
    core.SetAutoLoginNextTime(false);
    mIsInit = true;
}

void RillSDKAccount::Destroy() {
    DisposeDialog();
    userCallbackDict->clear();
    mIsInit = false;
}

void RillSDKAccount::SetUrlBase(std::string_view urlBase) {
    Core().SetUrlBase(urlBase);
}

void RillSDKAccount::SetLoginCallback(DelegateUserCallback<ResponseAccountInfo> callback) {
    (*userCallbackDict)[CallbackType::LOGIN] = std::move(callback);
}

void RillSDKAccount::SetLogoutCallback(DelegateUserCallback<ResponseAccountInfo> callback) {
    (*userCallbackDict)[CallbackType::LOGOUT] = std::move(callback);
}

void RillSDKAccount::ShowLogin() {
    Core().IsLoginAttempt = true;
    // isFirstTime holds until a show operation clears it, so a second ShowLogin goes to
    // LOGIN_CHOOSE_USERNAME even with auto-login on.
    Show(isFirstTime && isAutoLogin ? DialogState::LOGIN_AUTO_LOGIN : DialogState::LOGIN_CHOOSE_USERNAME);
    isFirstTime = false;
}

void RillSDKAccount::ShowLogout() {
    isFirstTime = false;
    if (Core().IsLogin) {
        Core().NeedLoginAfterLogout = true;
        DialogCenter::Instance().ShowLogout();
    }
}

void RillSDKAccount::ShowSwitchAccount() {
    isFirstTime = false;
    Core().IsLoginAttempt = false;
    if (!Core().IsLogin) {
        Show(DialogState::LOGIN_CHOOSE_USERNAME);
        return;
    }
    Core().NeedLoginAfterLogout = true;
    DialogCenter::Instance().ShowLogout();
}

void RillSDKAccount::ShowPersonCenter() {
    isFirstTime = false;
    Core().IsLoginAttempt = false;
    if (Core().IsLogin) {
        Show(DialogState::ACCOUNT_CENTER_INFO);
    } else {
        // isFirstTime is already false here, so auto-login is skipped, and ShowLogin sets
        // IsLoginAttempt back to true.
        ShowLogin();
    }
}

void RillSDKAccount::ShowBindPhone() {
    isFirstTime = false;
    RillSDKAccountCore& core = Core();
    if (!core.IsLogin) {
        ShowLogin();
        return;
    }
    core.smsCodeUsage = SmsUsage::BIND_PHONE_NUM;
    // Channel mode must be off before IsCurGuest, which would otherwise test the channel record
    // instead of the own account.
    core.ThirdChannelMode = false;
    Show(core.IsCurGuest() ? DialogState::BIND_INPUT_PHONE_NUM : DialogState::SET_PWD_SUCC);
}

void RillSDKAccount::ShowBindPhoneForChannel(const std::optional<std::string>& channelName,
                                             const std::optional<std::string>& uid,
                                             const std::optional<std::string>& channelID,
                                             const std::optional<std::string>& openID,
                                             const std::optional<std::string>& token) {
    // Storing a channel record also switches the client to channel mode, so CurAccount then
    // returns this record.
    Core().SetCurAccountChannel(
        std::make_shared<AccountDataChannel>(channelName, uid, std::nullopt, openID, token, channelID));
    Show(DialogState::BINDCHL_INPUT_PHONE_NUM);
}

void RillSDKAccount::DisposeDialog() {
    DialogCenter& center = DialogCenter::Instance();
    for (PrimDialogType dialog : RillSDKDefine::GetAllDialogType()) {
        center.Manager().ClosePrimDialog(dialog, false);
    }
    center.Manager().UnloadClosedDialog();
}

Engine::GameObject* RillSDKAccount::DialogRoot() {
    // The lock makes the check and the creation one step, so two callers at once cannot make two
    // roots.
    std::lock_guard lock(_syncRoot);
    if (!_dialogRoot) {
        Engine::GameObject& go = Engine::GameObject::Create("_RillSDKRoot");
        Engine::SceneManager::DontDestroyOnLoad(go);
        _dialogRoot = &go;
    }
    return _dialogRoot.Get();
}

} // namespace RillSDK

namespace {

// The variable is there for its initialiser, which registers ResetForTests during static
// initialisation.
const bool resetRegistered =
    Engine::ResetRegistry::Add("RillSDK::RillSDKAccount", [] { RillSDK::RillSDKAccount::ResetForTests(); });

} // namespace
