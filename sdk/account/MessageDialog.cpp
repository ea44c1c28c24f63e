/*
 * Builds the message box, which keeps no content of its own: the texts are read from the account
 * core at each showing and the actions at each click. One view can therefore serve every message,
 * provided the core is filled before the state is shown.
 */
#include "sdk/account/MessageDialog.h"

#include "sdk/account/DialogCenter.h"
#include "sdk/account/DialogControls.h"
#include "sdk/account/RillSDKAccountCore.h"

namespace RillSDK {

std::shared_ptr<UIBase> MessageDialog::GetDialog(Engine::GameObject& go) {
    using G = GObjName;
    auto ui = UIBase::Create(&go, std::nullopt, {},
                             {{G::LABEL_TITLE, FType::Text},
                              {G::LABEL_TEXT, FType::Text},
                              {G::BUTTON_OK, FType::Btn},
                              {G::BUTTON_CANCEL, FType::Btn}});
    UIBase* self = ui.get();
    ui->SetModifier([self](DialogState) {
        const RillSDKAccountCore& core = RillSDKAccountCore::Instance();
        DialogControls::SetLabel(*self, G::LABEL_TITLE, core.MsgBoxTitle);
        DialogControls::SetLabel(*self, G::LABEL_TEXT, core.MsgBoxText);
    });
    DialogControls::OnClick(*ui, G::BUTTON_OK, [] {
        // Works on a copy, so the function being run survives if it stores a new one in the core.
        // With no action set, the button just closes the box.
        if (auto action = RillSDKAccountCore::Instance().MsgBoxCallbackConfirm) {
            action();
        }
        DialogCenter::Instance().CloseDialogState(DialogState::MSG_BOX);
    });
    DialogControls::OnClick(*ui, G::BUTTON_CANCEL, [] {
        if (auto action = RillSDKAccountCore::Instance().MsgBoxCallbackCancel) {
            action();
        }
        DialogCenter::Instance().CloseDialogState(DialogState::MSG_BOX);
    });
    return ui;
}

} // namespace RillSDK
