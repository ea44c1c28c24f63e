/*
 * Declares the shared dialog centre, which drives a DialogManager and supplies callbacks that move
 * between dialogs when a request ends. Instance() and SharedInstance() create it on first use,
 * while HasInstance() only looks. Code that starts a request passes the static helpers to a
 * CommonCallback, which runs them with the result.
 */
#pragma once

#include "sdk/account/CommonCallback.h"
#include "sdk/account/DialogManager.h"
#include "sdk/account/IAccountUi.h"

#include <memory>

namespace RillSDK {

// The front of the dialog state machine for the account client, the facade and the dialog builders.
class DialogCenter : public IAccountUi {
public:
    static DialogCenter& Instance();
    static std::shared_ptr<DialogCenter> SharedInstance();
    // Whether the dialog centre was made yet (without making it).
    static bool HasInstance();
    static void ResetForTests();

    // Run by SharedInstance while it creates the centre; a state whose dialog is not registered
    // shows no view.
    void InitDialog();
    void ShowDialogState(DialogState state) override;
    void CloseDialogState(DialogState state);
    void ClosePrimDialog(PrimDialogType dialog, bool gcNow);
    void CloseAllDialog();
    void SetProgressBarState(bool isOn);
    void ShowMessage(std::string_view title, std::string_view text, Action callbackConfirm,
                     Action cancelCallback) override;
    void ComposeSms(std::string_view receiver, std::string_view body) override;
    void ShowLogout();

    // The returned callback passes on the wrapped one's answer, or false when `callback` is empty.
    static DelegateSdkCallback<ResponseInfo> ChangeStateWhenSucc(DelegateSdkCallback<ResponseInfo> callback,
                                                                 DialogState stateSucc,
                                                                 DialogState stateFail);
    static DelegateSdkCallback<ResponseInfo> AddTimerMaskWhenSucc(DelegateSdkCallback<ResponseInfo> callback,
                                                                  Engine::GameObject* btnObj);
    // Matches DelegateUICommonCallback, so it runs as a chain's last step, on failure too.
    static void CallbackStopProgressBar(CallbackType callbackType, RillErrorCode code);
    static void CallbackCloseDialog(CallbackType callbackType, RillErrorCode code);

    DialogManager& Manager() { return manager; }

private:
    DialogManager manager;
};

} // namespace RillSDK
