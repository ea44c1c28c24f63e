/*
 * Builds a dialog of six panels on one game object and drives the flows for changing a password
 * and for binding a phone number. Control moves by dialog state: a click asks DialogCenter for the
 * next state, the display sets say which objects that state shows, and each panel's modifier
 * refreshes its texts and buttons. What one panel learns reaches the next through
 * RillSDKAccountCore, which holds the phone number, the SMS code and the SmsUsage. These have to
 * be stored before the next state is shown, because the SMS panel takes its title and its request
 * from them.
 */
#include "sdk/account/AccountCenterDialog.h"

#include "sdk/account/DialogCenter.h"
#include "sdk/account/DialogControls.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/RillUtils.h"
#include "sdk/account/ServerField.h"
#include "sdk/account/TextConst.h"

namespace RillSDK {

namespace {

using G = AccountCenterDialog::GObjName;
using C = DialogControls;
using S = DialogState;

RillSDKAccountCore& Core() {
    return RillSDKAccountCore::Instance();
}

DialogCenter& Center() {
    return DialogCenter::Instance();
}

// Title of the SMS panel, which three flows share. For SET_PASSWORD it names the account; both
// binding usages fall through to the phone number being bound, so in those flows SetCurPhoneNumber
// has to run before the panel is shown.
std::string SmsTitle() {
    if (Core().GetSmsCodeUsage() == SmsUsage::SET_PASSWORD) {
        return "修改 " + Core().CurDispUserName() + " 的密码";
    }
    return "绑定到 " + Core().CurPhoneNumber();
}

// All three flows finish in SET_PWD_SUCC, so the usage still held by the core is what tells them
// apart. The switch has no default: a usage outside the three cases gets the empty text of the
// last return.
std::string SuccessText() {
    const std::string name = Core().CurDispUserName();
    switch (Core().GetSmsCodeUsage()) {
    case SmsUsage::SET_PASSWORD:
        return "修改 " + name + " 的密码成功";
    case SmsUsage::BIND_PHONE_NUM:
        return "绑定到账号 " + name + " 成功";
    case SmsUsage::BIND_PHONE_NUM_CHANNEL:
        return "绑定到账号 " + name + " 成功, 礼物已发放到邮箱，请注意查收。";
    }
    return {};
}

// A bind-panel view: the confirm button follows the phone-number rule.
void UpdatePhoneCommit(const UIBase& ui, const std::string& input, const std::string& button) {
    C::SetInteractable(ui, button, RillUtils::isPhoneNumber(C::InputText(ui, input)));
}

} // namespace

// All panels are built up front on the same game object; a state change just selects among them.
// The back button then walks the states in reverse.
std::shared_ptr<UIBase> AccountCenterDialog::GetDialog(Engine::GameObject& go) {
    UIBase::DialogTable dialogs{
        {G::DLG_ACCOUNT_INFO, GetAccountInfo(go)},
        {G::DLG_INPUT_SMS_CODE, GetInputSms(go)},
        {G::DLG_INPUT_PWD, GetInputPassword(go)},
        {G::DLG_PWD_SUCC, GetSetPwdSucc(go)},
        {G::DLG_BIND_PHONE_NUM, GetBindPhoneNumber(go)},
        {G::DLG_BINDCHL_PHONE_NUM, GetBindPhoneNumberForChannel(go)},
    };
    // Each row lists what is shown in that state. DLG_INPUT_SMS_CODE serves three states, so its
    // handlers go by SmsUsage and not by state. SET_PWD_SUCC and BINDCHL_INPUT_PHONE_NUM list no
    // back button, as their panels have buttons of their own for leaving. A new row with
    // BUTTON_BACK also needs a case in the handler below.
    UIBase::DisplaySetTable sets{
        {S::ACCOUNT_CENTER_INFO, {G::DLG_ACCOUNT_INFO, G::BUTTON_BACK, G::CENTER_TITLE}},
        {S::SET_PWD_INPUT_SMS_CODE, {G::DLG_INPUT_SMS_CODE, G::BUTTON_BACK, G::CENTER_TITLE}},
        {S::SET_PWD_INPUT_PWD, {G::DLG_INPUT_PWD, G::BUTTON_BACK, G::CENTER_TITLE}},
        {S::SET_PWD_SUCC, {G::DLG_PWD_SUCC, G::CENTER_TITLE}},
        {S::BIND_INPUT_PHONE_NUM, {G::DLG_BIND_PHONE_NUM, G::BUTTON_BACK, G::CENTER_TITLE}},
        {S::BIND_INPUT_SMS_CODE, {G::DLG_INPUT_SMS_CODE, G::BUTTON_BACK, G::CENTER_TITLE}},
        {S::BINDCHL_INPUT_PHONE_NUM, {G::DLG_BINDCHL_PHONE_NUM}},
        {S::BINDCHL_INPUT_SMS_CODE, {G::DLG_INPUT_SMS_CODE, G::BUTTON_BACK}},
    };
    auto ui =
        UIBase::Create(&go, std::nullopt, std::move(dialogs),
                       {{G::BUTTON_BACK, FType::Btn}, {G::CENTER_TITLE, FType::Trans}}, std::move(sets));
    // A raw pointer, because a shared_ptr captured by something the dialog stores could keep the
    // dialog alive through itself. It is good only while the dialog exists; the panels below
    // follow the same rule.
    UIBase* self = ui.get();
    C::OnClick(*ui, G::BUTTON_BACK, [self] {
        Center().CloseDialogState(S::SET_PWD_SUCC);
        // Goes one fixed step back and keeps no history: BIND_INPUT_SMS_CODE leads to
        // BIND_INPUT_PHONE_NUM, that to ACCOUNT_CENTER_INFO, and from there the dialog closes.
        switch (self->CurrentSubDialog()) {
        case S::ACCOUNT_CENTER_INFO:
            Center().CloseDialogState(S::ACCOUNT_CENTER_INFO);
            break;
        case S::SET_PWD_INPUT_SMS_CODE:
        case S::BIND_INPUT_PHONE_NUM:
            Center().ShowDialogState(S::ACCOUNT_CENTER_INFO);
            break;
        case S::SET_PWD_INPUT_PWD:
            Center().ShowDialogState(S::SET_PWD_INPUT_SMS_CODE);
            break;
        case S::BIND_INPUT_SMS_CODE:
            Center().ShowDialogState(S::BIND_INPUT_PHONE_NUM);
            break;
        case S::BINDCHL_INPUT_SMS_CODE:
            Center().ShowDialogState(S::BINDCHL_INPUT_PHONE_NUM);
            break;
        default:
            break;
        }
    });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetAccountInfo(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_ACCOUNT_INFO, {},
                             {{G::LABEL_CUR_USERNAME, FType::Text},
                              {G::BUTTON_CENTER_CHANGE_ACCOUNT, FType::Btn},
                              {G::BUTTON_CENTER_FUNC, FType::Btn},
                              {G::LABEL_CENTER_FUNC, FType::Text}});
    UIBase* self = ui.get();
    // The function button has two roles. This label and the click handler below both ask
    // IsCurGuest and must stay in step: a guest is offered binding, another account a password
    // change.
    ui->SetModifier([self](S) {
        C::SetLabel(*self, G::LABEL_CUR_USERNAME,
                    Core().IsLogin ? Core().CurDispUserName() : std::string(TextConst::MSG_NOT_LOGIN));
        C::SetLabel(*self, G::LABEL_CENTER_FUNC,
                    Core().IsCurGuest() ? TextConst::BUTTON_BIND_PHONE_NUM : TextConst::BUTTON_CHANGE_PWD);
    });
    C::OnClick(*ui, G::BUTTON_CENTER_CHANGE_ACCOUNT,
               [] { Center().ShowDialogState(S::LOGIN_CHOOSE_USERNAME); });
    C::OnClick(*ui, G::BUTTON_CENTER_FUNC, [] {
        RillSDKAccountCore& core = Core();
        // The panel can be open with nobody logged in, as the MSG_NOT_LOGIN label shows; the click
        // then does nothing.
        if (!core.IsLogin || !core.CurAccount()) {
            return;
        }
        const bool guest = core.IsCurGuest();
        // Set before the state change, because the SMS panel reads the usage for its title. A
        // guest has to enter a number first, while a password change goes straight to the SMS code
        // and uses the number the core already has.
        core.SetSmsCodeUsage(guest ? SmsUsage::BIND_PHONE_NUM : SmsUsage::SET_PASSWORD);
        Center().ShowDialogState(guest ? S::BIND_INPUT_PHONE_NUM : S::SET_PWD_INPUT_SMS_CODE);
    });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetInputSms(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_INPUT_SMS_CODE, {},
                             {{G::LABEL_SMS_TITLE, FType::Text},
                              {G::INPUT_SMS_CODE, FType::Input},
                              {G::BUTTON_SMS_SEND, FType::Btn},
                              {G::BUTTON_SMS_CONFIRM, FType::Btn}});
    UIBase* self = ui.get();
    auto updateCommitButton = [self] {
        C::SetInteractable(*self, G::BUTTON_SMS_CONFIRM,
                           RillUtils::isSmsCode(C::InputText(*self, G::INPUT_SMS_CODE)));
    };
    // Showing the panel is no input event, so the confirm button is worked out here as well as on
    // typing; otherwise it could disagree with text left in the field.
    ui->SetModifier([self, updateCommitButton](S) {
        C::SetLabel(*self, G::LABEL_SMS_TITLE, SmsTitle());
        updateCommitButton();
    });
    C::OnInput(*ui, G::INPUT_SMS_CODE, updateCommitButton);
    C::OnClick(*ui, G::BUTTON_SMS_SEND, [self] {
        const SmsUsage usage = Core().GetSmsCodeUsage();
        auto chain = C::SendSmsChain(self->GetControlObject(G::BUTTON_SMS_SEND));
        Center().SetProgressBarState(true);
        // The last argument is false for SET_PASSWORD and true for both bindings.
        Core().RequestSmsCode(Core().CurPhoneNumber(), chain, usage != SmsUsage::SET_PASSWORD);
    });
    C::OnClick(*ui, G::BUTTON_SMS_CONFIRM, [self] {
        const std::string code = C::InputText(*self, G::INPUT_SMS_CODE);
        // Tested again although the button follows the same rule, so a malformed code can't reach
        // the core whatever state the button is in.
        if (!RillUtils::isSmsCode(code)) {
            C::ShowError(TextConst::MSG_INVALID_SMS_CODE);
            return;
        }
        RillSDKAccountCore& core = Core();
        // Kept for the password panel, which sends the same code again with the new password.
        core.CurSmsCode = code;
        Center().SetProgressBarState(true);
        // Setting a password takes two requests: this one checks the code and names
        // SET_PWD_INPUT_PWD as the next state, and the password panel sends the change. A binding
        // needs just one, which carries the code itself and names SET_PWD_SUCC.
        switch (core.GetSmsCodeUsage()) {
        case SmsUsage::SET_PASSWORD:
            core.RequestSmsValidate(
                core.CurPhoneNumber(), code,
                C::StateChain<CommonCallbackInfo>(CallbackType::NONE, S::SET_PWD_INPUT_PWD));
            break;
        case SmsUsage::BIND_PHONE_NUM:
            core.BindPhoneNumber(
                std::string(ServerField::ACCTYPE_DEVICE_ID), core.CurPhoneNumber(), code,
                C::StateChain<ResponseAccountInfo>(CallbackType::BIND_PHONE_NUMBER, S::SET_PWD_SUCC));
            break;
        case SmsUsage::BIND_PHONE_NUM_CHANNEL: {
            // The channel account's type takes the place of the guest's device type; with no
            // channel account, or one without a type, an empty string is sent.
            const auto& channel = core.CurAccountChannel();
            core.BindPhoneNumber(
                channel ? channel->accType.value_or("") : "", core.CurPhoneNumber(), code,
                C::StateChain<ResponseAccountInfo>(CallbackType::BIND_PHONE_NUMBER, S::SET_PWD_SUCC));
            break;
        }
        }
    });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetInputPassword(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_INPUT_PWD, {},
                             {{G::LABEL_PWD_TITLE, FType::Text},
                              {G::INPUT_PWD_PASSWORD, FType::Input},
                              {G::BUTTON_PWD_SHOW_PWD, FType::Btn},
                              {G::BUTTON_PWD_HIDE_PWD, FType::Btn},
                              {G::LABEL_PWD_STRENGTH, FType::Text},
                              {G::IMAGE_PWD_STRENGTH_1, FType::Trans},
                              {G::IMAGE_PWD_STRENGTH_2, FType::Trans},
                              {G::IMAGE_PWD_STRENGTH_3, FType::Trans},
                              {G::BUTTON_PWD_CONFIRM, FType::Btn}});
    UIBase* self = ui.get();
    auto refreshPwdDispMode = [self](bool isHide) {
        C::RefreshPwdDispMode(*self, G::INPUT_PWD_PASSWORD, G::BUTTON_PWD_SHOW_PWD, G::BUTTON_PWD_HIDE_PWD,
                              isHide);
    };
    auto updateCommitButton = [self] {
        C::SetInteractable(*self, G::BUTTON_PWD_CONFIRM,
                           RillUtils::isPassword(C::InputText(*self, G::INPUT_PWD_PASSWORD)));
    };
    // The words and bars cover strengths 1 to 3. At 2 the label gets the second word, and the loop
    // turns bars 1 and 2 on and bar 3 off. Below 1 there is no word, and strength - 1 would point
    // before the table, so only the bars change.
    auto refreshStrength = [self](const std::string& password) {
        const int strength = RillUtils::GetPasswordStrength(password);
        static constexpr const char* kWords[] = {"低", "中", "高"};
        if (strength >= 1) {
            C::SetLabel(*self, G::LABEL_PWD_STRENGTH, kWords[strength - 1]);
        }
        const char* bars[] = {G::IMAGE_PWD_STRENGTH_1, G::IMAGE_PWD_STRENGTH_2, G::IMAGE_PWD_STRENGTH_3};
        for (int k = 1; k <= 3; ++k) {
            C::SetActive(*self, bars[k - 1], k <= strength);
        }
    };
    ui->SetModifier([self, refreshPwdDispMode, updateCommitButton](S) {
        refreshPwdDispMode(true);
        C::SetLabel(*self, G::LABEL_PWD_TITLE, "设置 " + Core().CurDispUserName() + " 的密码");
        updateCommitButton();
    });
    C::OnInput(*ui, G::INPUT_PWD_PASSWORD, [self, refreshStrength, updateCommitButton] {
        const std::string text = C::InputText(*self, G::INPUT_PWD_PASSWORD);
        // An empty field has no strength to show, so the whole block is hidden and the rating
        // skipped.
        C::SetActive(*self, G::PANEL_PWD_STRENGTH, !text.empty());
        if (!text.empty()) {
            refreshStrength(text);
        }
        updateCommitButton();
    });
    C::OnClick(*ui, G::BUTTON_PWD_SHOW_PWD, [refreshPwdDispMode] { refreshPwdDispMode(true); });
    C::OnClick(*ui, G::BUTTON_PWD_HIDE_PWD, [refreshPwdDispMode] { refreshPwdDispMode(false); });
    C::OnClick(*ui, G::BUTTON_PWD_CONFIRM, [self] {
        const std::string password = C::InputText(*self, G::INPUT_PWD_PASSWORD);
        if (!RillUtils::isPassword(password)) {
            C::ShowError(TextConst::MSG_INVALID_PASSWORD);
            return;
        }
        RillSDKAccountCore& core = Core();
        core.ChangePasswordWithSmsCode(
            core.CurPhoneNumber(), password, core.CurSmsCode.value_or(""),
            C::StateChain<ResponseAccountInfo>(CallbackType::CHANGE_PASSWORD, S::SET_PWD_SUCC));
    });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetSetPwdSucc(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_PWD_SUCC, {},
                             {{G::LABEL_PWD_SUCC_TIP, FType::Text},
                              {G::BUTTON_PWD_SUCC_CONFIRM, FType::Btn},
                              {G::BUTTON_PWD_SUCC_CONFIRM_TEXT, FType::Text}});
    UIBase* self = ui.get();
    ui->SetModifier([self](S) {
        C::SetLabel(*self, G::LABEL_PWD_SUCC_TIP, SuccessText());
        if (Core().GetSmsCodeUsage() != SmsUsage::SET_PASSWORD) {
            C::SetLabel(*self, G::BUTTON_PWD_SUCC_CONFIRM_TEXT, "回到Saltmarch");
        }
    });
    C::OnClick(*ui, G::BUTTON_PWD_SUCC_CONFIRM, [] { Center().CloseDialogState(S::SET_PWD_SUCC); });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetBindPhoneNumber(Engine::GameObject& go) {
    auto ui = UIBase::Create(
        &go, G::DLG_BIND_PHONE_NUM, {},
        {{G::INPUT_BIND_PHONE_NUMBER, FType::Input}, {G::BUTTON_BIND_PHONE_CONFIRM, FType::Btn}});
    UIBase* self = ui.get();
    auto update = [self] {
        UpdatePhoneCommit(*self, G::INPUT_BIND_PHONE_NUMBER, G::BUTTON_BIND_PHONE_CONFIRM);
    };
    ui->SetModifier([update](S) { update(); });
    C::OnInput(*ui, G::INPUT_BIND_PHONE_NUMBER, update);
    C::OnClick(*ui, G::BUTTON_BIND_PHONE_CONFIRM, [self] {
        const std::string number = C::InputText(*self, G::INPUT_BIND_PHONE_NUMBER);
        if (!RillUtils::isPhoneNumber(number)) {
            C::ShowError(TextConst::MSG_INVALID_PHONE_NUMBER);
            return;
        }
        // Has to come before the state change: the SMS panel's title, its send button and the bind
        // request all read the number back from the core.
        Core().SetCurPhoneNumber(number);
        Center().ShowDialogState(S::BIND_INPUT_SMS_CODE);
    });
    return ui;
}

std::shared_ptr<UIBase> AccountCenterDialog::GetBindPhoneNumberForChannel(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_BINDCHL_PHONE_NUM, {},
                             {{G::INPUT_BINDCHL_PHONE_NUMBER, FType::Input},
                              {G::BUTTON_BINDCHL_PHONE_CONFIRM, FType::Btn},
                              {G::BUTTON_BINDCHL_CLOSE, FType::Btn},
                              {G::BACK_GROUND, FType::Trans}});
    UIBase* self = ui.get();
    auto update = [self] {
        UpdatePhoneCommit(*self, G::INPUT_BINDCHL_PHONE_NUMBER, G::BUTTON_BINDCHL_PHONE_CONFIRM);
    };
    // BACK_GROUND is the BgPanel object that holds the other panels; hiding it leaves the Dialogs/
    // panel on its own.
    ui->SetModifier([self, update](S) {
        C::SetActive(*self, G::BACK_GROUND, false);
        update();
    });
    C::OnInput(*ui, G::INPUT_BINDCHL_PHONE_NUMBER, update);
    C::OnClick(*ui, G::BUTTON_BINDCHL_PHONE_CONFIRM, [self] {
        const std::string number = C::InputText(*self, G::INPUT_BINDCHL_PHONE_NUMBER);
        if (!RillUtils::isPhoneNumber(number)) {
            C::ShowError(TextConst::MSG_INVALID_PHONE_NUMBER);
            return;
        }
        Core().SetCurPhoneNumber(number);
        // The other flows get their usage in GetAccountInfo, which doesn't lead here. Without this
        // line the SMS panel would act on whatever usage was set before.
        Core().SetSmsCodeUsage(SmsUsage::BIND_PHONE_NUM_CHANNEL);
        Center().ShowDialogState(S::BINDCHL_INPUT_SMS_CODE);
    });
    C::OnClick(*ui, G::BUTTON_BINDCHL_CLOSE, [] { Center().CloseDialogState(S::BINDCHL_INPUT_PHONE_NUM); });
    return ui;
}

} // namespace RillSDK
