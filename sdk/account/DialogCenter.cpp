/*
 * Holds the one dialog centre and passes show and close calls on to its DialogManager. The first
 * access registers the dialogs that RillSDKDefine lists and hands the centre to RillSDKAccountCore
 * as its UI. The static helpers supply the SDK and UI steps of a CommonCallback chain, which run
 * when a request's result arrives. The SDK step's return value decides whether the host is told,
 * and the UI step takes down the progress dialog.
 */
#include "sdk/account/DialogCenter.h"

#include "sdk/account/CountdownButton.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/RillSDKDefine.h"
#include "sdk/account/RillUtils.h"
#include "sdk/account/TextConst.h"

namespace RillSDK {

namespace {

std::shared_ptr<DialogCenter>& Holder() {
    static std::shared_ptr<DialogCenter> instance;
    return instance;
}

RillSDKAccountCore& Core() {
    return RillSDKAccountCore::Instance();
}

} // namespace

std::shared_ptr<DialogCenter> DialogCenter::SharedInstance() {
    auto& instance = Holder();
    if (!instance) {
        // Stored in the holder before set-up, so a nested call made during InitDialog gets this
        // same object instead of making a second one.
        instance = std::make_shared<DialogCenter>();
        instance->manager.Init();
        instance->InitDialog();
        Core().SetUi(instance);
    }
    return instance;
}

bool DialogCenter::HasInstance() {
    return Holder() != nullptr;
}

DialogCenter& DialogCenter::Instance() {
    return *SharedInstance();
}

void DialogCenter::ResetForTests() {
    if (auto& instance = Holder()) {
        instance->manager.CloseAllSubDialog();
        // Closing unloads nothing while one view is still active; this also frees the inactive
        // ones one by one.
        instance->manager.UnloadClosedDialog();
        instance.reset();
    }
}

void DialogCenter::InitDialog() {
    Engine::GameObject* root = RillSDKAccount::Instance().DialogRoot();
    for (PrimDialogType dialog : RillSDKDefine::GetAllDialogType()) {
        const DialogData* data = RillSDKDefine::GetDialogData(dialog);
        manager.AddDialog(dialog, data->Path, data->DialogCreator, data->Layer, root);
    }
}

void DialogCenter::ShowDialogState(DialogState state) {
    manager.ShowDialogState(state);
}

void DialogCenter::CloseDialogState(DialogState state) {
    manager.CloseDialogState(state, true);
}

void DialogCenter::ClosePrimDialog(PrimDialogType dialog, bool gcNow) {
    manager.ClosePrimDialog(dialog, gcNow);
}

void DialogCenter::CloseAllDialog() {
    manager.CloseAllSubDialog();
}

void DialogCenter::SetProgressBarState(bool isOn) {
    if (isOn) {
        manager.ShowDialogState(DialogState::LINKING);
    } else {
        manager.CloseDialogState(DialogState::LINKING, true);
    }
}

void DialogCenter::ShowMessage(std::string_view title, std::string_view text, Action callbackConfirm,
                               Action cancelCallback) {
    // One message box is shared through these core fields: they are filled before the state is
    // shown, and a second call replaces the first one's text and actions.
    RillSDKAccountCore& core = Core();
    core.MsgBoxTitle = title;
    core.MsgBoxText = text;
    core.MsgBoxCallbackConfirm = std::move(callbackConfirm);
    core.MsgBoxCallbackCancel = std::move(cancelCallback);
    manager.ShowDialogState(DialogState::MSG_BOX);
}

void DialogCenter::ComposeSms(std::string_view receiver, std::string_view body) {
    RillUtils::ComposeSms(receiver, body);
}

void DialogCenter::ShowLogout() {
    // The chain is built now but requested only on confirm; the shared pointer in the lambda keeps
    // it alive until then.
    auto chain = std::make_shared<CommonCallback<ResponseAccountInfo>>(
        RillSDKAccount::Instance().UserCallbackDict(), CallbackType::LOGOUT,
        [](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
            return Core().CallbackLogout(code, info);
        },
        nullptr);
    ShowMessage(
        TextConst::TITLE_TIP, TextConst::MSG_LOGOUT, [chain] { Core().RequestLogout(chain); }, nullptr);
}

DelegateSdkCallback<ResponseInfo>
DialogCenter::ChangeStateWhenSucc(DelegateSdkCallback<ResponseInfo> callback, DialogState stateSucc,
                                  DialogState stateFail) {
    return [callback = std::move(callback), stateSucc, stateFail](RillErrorCode code,
                                                                  const std::shared_ptr<ResponseInfo>& info) {
        // A missing callback counts as failure: stateFail is shown and the host is not told. NONE
        // leaves the open dialogs as they are.
        const bool ok = callback && callback(code, info);
        const DialogState next = ok ? stateSucc : stateFail;
        if (next != DialogState::NONE) {
            Instance().ShowDialogState(next);
        }
        return ok;
    };
}

DelegateSdkCallback<ResponseInfo>
DialogCenter::AddTimerMaskWhenSucc(DelegateSdkCallback<ResponseInfo> callback, Engine::GameObject* btnObj) {
    // Held as a Ref, since the result can arrive after the button's dialog was unloaded; Get() is
    // checked for null before the countdown starts.
    Engine::Ref<Engine::GameObject> button(btnObj);
    return [callback = std::move(callback), button](RillErrorCode code,
                                                    const std::shared_ptr<ResponseInfo>& info) {
        if (callback) {
            callback(code, info);
        }
        if (code == RillErrorCode::COMMON_SUCC) {
            if (Engine::GameObject* go = button.Get()) {
                auto& countdown = go->GetOrAddComponent<CountdownButton>();
                countdown.InitTimer(60, 1);
                countdown.StartTimer();
            }
        }
        // False on every path, so CommonCallback skips the host slot whatever the wrapped callback
        // answered.
        return false;
    };
}

void DialogCenter::CallbackStopProgressBar(CallbackType, RillErrorCode) {
    Instance().SetProgressBarState(false);
}

void DialogCenter::CallbackCloseDialog(CallbackType, RillErrorCode code) {
    // Closing everything includes the progress dialog; after a failure only that one closes, so
    // the user can try again.
    if (code == RillErrorCode::COMMON_SUCC) {
        Instance().CloseAllDialog();
    } else {
        Instance().SetProgressBarState(false);
    }
}

} // namespace RillSDK
