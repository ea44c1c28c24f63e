/*
 * Builds the login view: one UIBase holding six nested views, and a table saying which of them
 * each dialog state shows. Each step stores what it learned in RillSDKAccountCore (phone number,
 * kind of proof, current account) and then asks DialogCenter for the next state, whose view reads
 * the values back in its modifier. So a handler must write to the core before it changes the
 * state. Login requests go out through the core with a callback from DialogControls, after the
 * progress mask is turned on. The front of the saved account list is the account shown and logged
 * in.
 */
#include "sdk/account/LoginDialog.h"

#include "sdk/account/DialogCenter.h"
#include "sdk/account/DialogControls.h"
#include "sdk/account/RillSDKAccount.h"
#include "sdk/account/RillSDKAccountCore.h"
#include "sdk/account/RillSDKDefine.h"
#include "sdk/account/RillUtils.h"
#include "sdk/account/TextConst.h"

#include <charconv>

namespace RillSDK {

namespace {

using G = LoginDialog::GObjName;
using C = DialogControls;
using S = DialogState;

RillSDKAccountCore& Core() {
    return RillSDKAccountCore::Instance();
}

DialogCenter& Center() {
    return DialogCenter::Instance();
}

// Entries count from 1 while the saved account list counts from 0, so entry n shows list[n - 1].
std::string Entry(int n) {
    return RillUtils::FillPrePath(G::BUTTON_PICK_USERNAME_PRE, n);
}

// The entry number n of "<prefix>n/<rest>" when rest is `rest`; 0 otherwise.
int EntryNumber(const std::string& name, std::string_view rest) {
    const std::string_view pre = G::BUTTON_PICK_USERNAME_PRE;
    if (!name.starts_with(pre)) {
        return 0;
    }
    const std::string_view tail = std::string_view(name).substr(pre.size());
    int n = 0;
    // Takes all the leading digits, so a tail of "12/" gives 12, which the range check below
    // refuses, and is not mistaken for entry 1 followed by other text.
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), n);
    if (ec != std::errc() || end == tail.data() || n < 1 || n > 10) {
        return 0;
    }
    const std::string_view after(end, tail.data() + tail.size() - end);
    // The remainder must match whole. For the tail "3/BtnClose/", n is 3 and `after` is
    // "/BtnClose/": that yields 3 for the rest "BtnClose/" but 0 for an empty rest, so a click on
    // an entry's close button does not count as picking the entry.
    return after == std::string("/") + std::string(rest) ? n : 0;
}

} // namespace

std::shared_ptr<UIBase> LoginDialog::GetDialog(Engine::GameObject& go) {
    UIBase::DialogTable dialogs{
        {G::DLG_BASE, GetBaseDialog(go)},
        {G::DLG_CHOOSE_ACCOUNT_TYPE, GetChooseAccountType(go)},
        {G::DLG_PHONE_NUMBER, GetPhoneNumber(go)},
        {G::DLG_CHOOSE_USERNAME, GetChooseUsername(go)},
        {G::DLG_PWD, GetInputPassword(go)},
        // Last, so that a state change made by its hook is not undone by the rest of the pass.
        {G::DLG_AUTO_LOGIN, GetAutoLoginDialog(go)},
    };
    // The password and SMS code states share one view, which picks its panel through a table of
    // its own. Automatic login is shown without the base dialog, and so without the close button.
    UIBase::DisplaySetTable sets{
        {S::LOGIN_CHOOSE_ACCOUNT_TYPE, {G::DLG_BASE, G::DLG_CHOOSE_ACCOUNT_TYPE}},
        {S::LOGIN_CHOOSE_USERNAME, {G::DLG_BASE, G::DLG_CHOOSE_USERNAME}},
        {S::LOGIN_INPUT_PHONE_NUM, {G::DLG_BASE, G::DLG_PHONE_NUMBER}},
        {S::LOGIN_INPUT_PWD, {G::DLG_BASE, G::DLG_PWD}},
        {S::LOGIN_INPUT_SMS_CODE, {G::DLG_BASE, G::DLG_PWD}},
        {S::LOGIN_AUTO_LOGIN, {G::DLG_AUTO_LOGIN}},
    };
    return UIBase::Create(&go, std::nullopt, std::move(dialogs), {}, std::move(sets));
}

std::shared_ptr<UIBase> LoginDialog::GetBaseDialog(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_BASE, {}, {{G::BUTTON_CLOSE, FType::Btn}});
    // The view's own hooks capture this plain pointer; a shared_ptr held in them would make the
    // view keep itself alive. The other builders do the same, so these hooks must not be run after
    // the view is gone.
    UIBase* self = ui.get();
    ui->SetModifier([self](S) { C::SetActive(*self, G::BUTTON_CLOSE, Core().IsLoginCloseable()); });
    C::OnClick(*ui, G::BUTTON_CLOSE, [self] {
        // The dialog is closed before the cancel is reported. The event goes out only during a
        // login attempt, and carries no account record, so its receivers must accept null.
        Center().ClosePrimDialog(RillSDKDefine::GetDialogType(self->CurrentSubDialog()), true);
        if (Core().IsLoginAttempt) {
            RillSDKAccount::Instance().SendEvent<ResponseAccountInfo>(
                CallbackType::LOGIN, RillErrorCode::ERROR_COMMON_CANCEL, nullptr);
        }
    });
    return ui;
}

// A view with no object and no controls. It exists for its modifier, which starts the login as
// soon as the state is shown; showing the state again sends another request.
std::shared_ptr<UIBase> LoginDialog::GetAutoLoginDialog(Engine::GameObject&) {
    auto ui = UIBase::Create(nullptr, std::nullopt);
    // The chain gets LOGIN_CHOOSE_USERNAME here, where the builders with a login button pass NONE.
    auto loginCallback = C::LoginChain(S::LOGIN_CHOOSE_USERNAME);
    ui->SetModifier([loginCallback](S) {
        const auto& list = Core().SavedAccountList();
        // front() needs a non-empty list. With nothing saved no request is made and the mask stays
        // untouched; the user goes to the account choice, which in turn leads on to the account
        // types.
        if (list.empty()) {
            Center().ShowDialogState(S::LOGIN_CHOOSE_USERNAME);
            return;
        }
        Center().SetProgressBarState(true);
        Core().RequestLoginWithData(list.front(), loginCallback);
    });
    return ui;
}

std::shared_ptr<UIBase> LoginDialog::GetChooseAccountType(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_CHOOSE_ACCOUNT_TYPE, {},
                             {{G::BUTTON_CHOOSE_ACCOUNT_BACK, FType::Btn},
                              {G::BUTTON_CHOOSE_GUEST, FType::Btn},
                              {G::BUTTON_CHOOSE_PHONE_NUMBER, FType::Btn}});
    UIBase* self = ui.get();
    auto loginCallback = C::LoginChain(S::NONE);
    ui->SetModifier([self](S) {
        // Back leads to the saved accounts, and that view sends the user straight here again when
        // there are none, so the button is hidden then. The guest button goes once a guest account
        // is saved.
        C::SetActive(*self, G::BUTTON_CHOOSE_ACCOUNT_BACK, !Core().SavedAccountList().empty());
        C::SetActive(*self, G::BUTTON_CHOOSE_GUEST, !Core().IsGuestAccountSaved());
    });
    C::OnClick(*ui, G::BUTTON_CHOOSE_ACCOUNT_BACK,
               [] { Center().ShowDialogState(S::LOGIN_CHOOSE_USERNAME); });
    C::OnClick(*ui, G::BUTTON_CHOOSE_PHONE_NUMBER,
               [] { Center().ShowDialogState(S::LOGIN_INPUT_PHONE_NUM); });
    C::OnClick(*ui, G::BUTTON_CHOOSE_GUEST, [loginCallback] {
        // Runs only if the warning is confirmed, after this click handler may have returned, which
        // is why the callback is captured by value. The device ID stands in the account argument,
        // with neither password nor code.
        auto guestLogin = [loginCallback] {
            const std::string deviceId = RillUtils::GetDeviceID();
            Center().SetProgressBarState(true);
            Core().RequestLogin(deviceId, std::nullopt, std::nullopt, loginCallback, LoginMode::DEVICE_ID);
        };
        Center().ShowMessage(TextConst::TITLE_TIP, TextConst::MSG_GUEST_NOT_RECOMMEND, guestLogin, nullptr);
    });
    return ui;
}

std::shared_ptr<UIBase> LoginDialog::GetPhoneNumber(Engine::GameObject& go) {
    auto ui = UIBase::Create(&go, G::DLG_PHONE_NUMBER, {},
                             {{G::BUTTON_PHONE_NUMBER_BACK, FType::Btn},
                              {G::BUTTON_COMMIT_PHONE_NUMBER, FType::Btn},
                              {G::INPUT_USERNAME, FType::Input}});
    UIBase* self = ui.get();
    // Shared by the modifier and the input hook, so the button is right both when the view appears
    // with text already in the field and after each change to it.
    auto updateCommitButton = [self] {
        C::SetInteractable(*self, G::BUTTON_COMMIT_PHONE_NUMBER,
                           RillUtils::isPhoneNumber(C::InputText(*self, G::INPUT_USERNAME)));
    };
    ui->SetModifier([updateCommitButton](S) { updateCommitButton(); });
    C::OnInput(*ui, G::INPUT_USERNAME, updateCommitButton);
    C::OnClick(*ui, G::BUTTON_PHONE_NUMBER_BACK,
               [] { Center().ShowDialogState(S::LOGIN_CHOOSE_ACCOUNT_TYPE); });
    C::OnClick(*ui, G::BUTTON_COMMIT_PHONE_NUMBER, [self] {
        const std::string number = C::InputText(*self, G::INPUT_USERNAME);
        // The same test that enables the button, repeated so that the core is only given a number
        // that passes it.
        if (!RillUtils::isPhoneNumber(number)) {
            C::ShowError(TextConst::MSG_INVALID_PHONE_NUMBER);
            return;
        }
        // Must come before the state change: the password view puts this number in its label when
        // shown, and later sends it with the login and SMS requests.
        Core().SetCurPhoneNumber(number);
        // PwdAuthType holds the mode last chosen in the password view, so a user who goes back to
        // correct the number returns to the same mode.
        Center().ShowDialogState(Core().PwdAuthType == AuthType::PASSWORD ? S::LOGIN_INPUT_PWD
                                                                          : S::LOGIN_INPUT_SMS_CODE);
    });
    return ui;
}

std::shared_ptr<UIBase> LoginDialog::GetChooseUsername(Engine::GameObject& go) {
    UIBase::InteractorTypeTable controls{
        {G::BUTTON_CHOOSE_USERNAME_LOGIN, FType::Btn}, {G::BUTTON_OTHER_USERNAME, FType::Btn},
        {G::BUTTON_SHOW_USERNAME, FType::Btn},         {G::LABEL_CHOOSE_USERNAME_USERNAME, FType::Text},
        {G::SROLL_VIEW_USERNAME, FType::Trans},
    };
    // Three controls for each of ten entries, registered ahead whatever the number of saved
    // accounts. This 10 must agree with the limits in EntryNumber and refreshScrollView: an entry
    // beyond it would have no registered controls.
    for (int n = 1; n <= 10; ++n) {
        controls.emplace_back(Entry(n), FType::Btn);
        controls.emplace_back(Entry(n) + "TextAccount/", FType::Text);
        controls.emplace_back(Entry(n) + "BtnClose/", FType::Btn);
    }
    auto ui = UIBase::Create(&go, G::DLG_CHOOSE_USERNAME, {}, std::move(controls));
    UIBase* self = ui.get();
    auto refreshScrollView = [self] {
        const auto& list = Core().SavedAccountList();
        // Accounts after the tenth get no entry. An account without a display name gets an empty
        // label.
        for (std::size_t k = 0; k < list.size() && k < 10; ++k) {
            C::SetLabel(*self, Entry(static_cast<int>(k) + 1) + "TextAccount/",
                        list[k]->dispName.value_or(""));
        }
        // Covers all ten entries, not just those filled, so that entries left over after a
        // deletion disappear: with 3 accounts, 1 to 3 are shown and 4 to 10 hidden.
        for (int n = 1; n <= 10; ++n) {
            C::SetActive(*self, Entry(n), static_cast<int>(list.size()) >= n);
        }
    };
    // Keeps the label and the core's current account in step, both taken from the front of the
    // list. An empty list clears both.
    auto updateUserNameLabel = [self] {
        const auto& list = Core().SavedAccountList();
        if (!list.empty()) {
            C::SetLabel(*self, G::LABEL_CHOOSE_USERNAME_USERNAME, list.front()->dispName.value_or(""));
            Core().SetCurAccount(list.front());
        } else {
            C::SetLabel(*self, G::LABEL_CHOOSE_USERNAME_USERNAME, "");
            Core().SetCurAccount(nullptr);
        }
    };
    // With true it moves on to the account types. With false it shows this view's own state again,
    // whose modifier then calls it with true.
    auto transferIfNoChoice = [](bool isBeginning) {
        if (Core().SavedAccountList().empty()) {
            Center().ShowDialogState(isBeginning ? S::LOGIN_CHOOSE_ACCOUNT_TYPE : S::LOGIN_CHOOSE_USERNAME);
        }
    };
    auto logoutCallback = std::make_shared<CommonCallback<ResponseAccountInfo>>(
        RillSDKAccount::Instance().UserCallbackDict(), CallbackType::LOGOUT,
        [](RillErrorCode code, const std::shared_ptr<ResponseInfo>& info) {
            return Core().CallbackLogout(code, info);
        },
        nullptr);
    ui->SetModifier([self, transferIfNoChoice, updateUserNameLabel, logoutCallback](S) {
        // This does not end the hook. With an empty list the lines below still run, and clear the
        // label and the current account.
        transferIfNoChoice(true);
        // Coming to the account choice while logged in logs the user out.
        if (Core().IsLogin) {
            Core().RequestLogout(logoutCallback);
        }
        updateUserNameLabel();
        C::SetActive(*self, G::SROLL_VIEW_USERNAME, false);
    });
    C::OnClick(*ui, G::BUTTON_SHOW_USERNAME, [self, refreshScrollView] {
        if (C::IsActive(*self, G::SROLL_VIEW_USERNAME)) {
            C::SetActive(*self, G::SROLL_VIEW_USERNAME, false);
        } else {
            // The entries are filled when the list opens, so a change made while it is closed
            // needs no refresh.
            C::SetActive(*self, G::SROLL_VIEW_USERNAME, true);
            refreshScrollView();
        }
    });
    C::OnClick(*ui, G::BUTTON_OTHER_USERNAME, [] { Center().ShowDialogState(S::LOGIN_CHOOSE_ACCOUNT_TYPE); });
    C::OnClick(*ui, G::BUTTON_CHOOSE_USERNAME_LOGIN, [] {
        const auto& list = Core().SavedAccountList();
        // Guards front() below, which is the account the label shows.
        if (list.empty()) {
            C::ShowError(TextConst::MSG_NO_SAVED_ACCOUNT);
            return;
        }
        Center().SetProgressBarState(true);
        Core().RequestLoginWithData(list.front(), C::LoginChain(S::NONE));
    });
    ui->SetEventHandler([self, refreshScrollView, updateUserNameLabel,
                         transferIfNoChoice](EventType type, const std::string& name, const std::any&) {
        if (type != EventType::ON_CLICK) {
            return false;
        }
        if (const int n = EntryNumber(name, ""); n > 0) {
            const auto& list = Core().SavedAccountList();
            if (n <= static_cast<int>(list.size())) {
                // Holds the account itself rather than a position, so it stays valid if
                // AddAccountData rearranges the list.
                auto account = list[n - 1];
                Core().AddAccountData(account);
                Core().SetCurAccount(account);
                // This makes the front of the list current again, so the pick holds only if
                // AddAccountData has put the account there.
                updateUserNameLabel();
                C::SetActive(*self, G::SROLL_VIEW_USERNAME, false);
            }
        } else if (const int d = EntryNumber(name, "BtnClose/"); d > 0) {
            // From entry number to list index: the close button of entry 3 deletes index 2. The
            // list stays open, so its entries are refreshed at once, and the possible change of
            // state comes last.
            Core().DelAccountData(d - 1);
            refreshScrollView();
            updateUserNameLabel();
            transferIfNoChoice(false);
        }
        return false;
    });
    return ui;
}

std::shared_ptr<UIBase> LoginDialog::GetInputPassword(Engine::GameObject& go) {
    UIBase::InteractorTypeTable controls{
        {G::PANEL_PWD_TITLE, FType::Trans},         {G::BUTTON_PWD_LOGIN, FType::Btn},
        {G::BUTTON_PWD_BACK, FType::Btn},           {G::BUTTON_PWD_HELP, FType::Btn},
        {G::PANEL_PWD_SELECT_MODE, FType::Trans},   {G::BUTTON_PWD_SELECT_SMS_CODE, FType::Btn},
        {G::IMG_PWD_SELECT_SMS_CODE, FType::Trans}, {G::BUTTON_PWD_SELECT_PASSWORD, FType::Btn},
        {G::IMG_PWD_SELECT_PASSWORD, FType::Trans}, {G::LABEL_PWD_CUR_USERNAME, FType::Text},
        {G::PANEL_PWD_SMS_CODE, FType::Trans},      {G::INPUT_PWD_SMS_CODE, FType::Input},
        {G::BUTTON_PWD_SEND_SMS_CODE, FType::Btn},  {G::PANEL_PWD_PASSWORD, FType::Trans},
        {G::INPUT_PWD_PASSWORD, FType::Input},      {G::BUTTON_PWD_SHOW_PWD, FType::Btn},
        {G::BUTTON_PWD_HIDE_PWD, FType::Btn},
    };
    // The two input states differ only in the selection mark and the panel below it, so switching
    // modes stays within this view.
    UIBase::DisplaySetTable sets{
        {S::LOGIN_INPUT_PWD, {G::PANEL_PWD_SELECT_MODE, G::IMG_PWD_SELECT_PASSWORD, G::PANEL_PWD_PASSWORD}},
        {S::LOGIN_INPUT_SMS_CODE,
         {G::PANEL_PWD_SELECT_MODE, G::IMG_PWD_SELECT_SMS_CODE, G::PANEL_PWD_SMS_CODE}},
        {S::NONE, {G::PANEL_PWD_TITLE}},
    };
    auto ui = UIBase::Create(&go, G::DLG_PWD, {}, std::move(controls), std::move(sets));
    UIBase* self = ui.get();
    // Needs the finished view, since the chain is given the send button's object.
    auto sendSmsCodeCallback = C::SendSmsChain(ui->GetControlObject(G::BUTTON_PWD_SEND_SMS_CODE));
    auto refreshPwdDispMode = [self](bool isHide) {
        C::RefreshPwdDispMode(*self, G::INPUT_PWD_PASSWORD, G::BUTTON_PWD_SHOW_PWD, G::BUTTON_PWD_HIDE_PWD,
                              isHide);
    };
    // Tests only the field of the current mode. It goes by PwdAuthType and not by the dialog
    // state, so the two must be kept in step.
    auto updateCommitButton = [self] {
        const bool ok = Core().PwdAuthType == AuthType::PASSWORD
                            ? RillUtils::isPassword(C::InputText(*self, G::INPUT_PWD_PASSWORD))
                            : RillUtils::isSmsCode(C::InputText(*self, G::INPUT_PWD_SMS_CODE));
        C::SetInteractable(*self, G::BUTTON_PWD_LOGIN, ok);
    };
    ui->SetModifier([self, refreshPwdDispMode, updateCommitButton](S) {
        // A typed password does not survive a new showing of the view, a switch of mode included;
        // the SMS code field is not cleared here. The button is updated last because it depends on
        // the cleared field.
        C::SetInputText(*self, G::INPUT_PWD_PASSWORD, "");
        refreshPwdDispMode(false);
        C::SetLabel(*self, G::LABEL_PWD_CUR_USERNAME, "手机号：" + Core().CurPhoneNumber());
        updateCommitButton();
    });
    C::OnInput(*ui, G::INPUT_PWD_SMS_CODE, updateCommitButton);
    C::OnInput(*ui, G::INPUT_PWD_PASSWORD, updateCommitButton);
    C::OnClick(*ui, G::BUTTON_PWD_BACK, [] { Center().ShowDialogState(S::LOGIN_INPUT_PHONE_NUM); });
    C::OnClick(*ui, G::BUTTON_PWD_HELP, [] {
        Center().ShowMessage(TextConst::TITLE_TIP, TextConst::MSG_NOT_SUPPORT, nullptr, nullptr);
    });
    C::OnClick(*ui, G::BUTTON_PWD_SELECT_PASSWORD, [] {
        // Set before the state is shown, because the modifier run for that state reads it to
        // decide whether the login button is enabled.
        Core().PwdAuthType = AuthType::PASSWORD;
        Center().ShowDialogState(S::LOGIN_INPUT_PWD);
    });
    C::OnClick(*ui, G::BUTTON_PWD_SELECT_SMS_CODE, [] {
        Core().PwdAuthType = AuthType::SMS_CODE;
        Center().ShowDialogState(S::LOGIN_INPUT_SMS_CODE);
    });
    C::OnClick(*ui, G::BUTTON_PWD_SHOW_PWD, [refreshPwdDispMode] { refreshPwdDispMode(true); });
    C::OnClick(*ui, G::BUTTON_PWD_HIDE_PWD, [refreshPwdDispMode] { refreshPwdDispMode(false); });
    C::OnClick(*ui, G::BUTTON_PWD_SEND_SMS_CODE, [sendSmsCodeCallback] {
        Center().SetProgressBarState(true);
        Core().RequestSmsCode(Core().CurPhoneNumber(), sendSmsCodeCallback, false);
    });
    C::OnClick(*ui, G::BUTTON_PWD_LOGIN, [self] {
        // A new chain for each click, unlike the guest login, which reuses one made with its view.
        auto loginCallback = C::LoginChain(S::NONE);
        if (Core().PwdAuthType == AuthType::SMS_CODE) {
            const std::string code = C::InputText(*self, G::INPUT_PWD_SMS_CODE);
            if (!RillUtils::isSmsCode(code)) {
                C::ShowError(TextConst::MSG_INVALID_SMS_CODE);
                return;
            }
            // Only after the check: an early return past this point would leave the mask up with
            // no request under way. The request carries the code or the password, and nullopt for
            // the other.
            Center().SetProgressBarState(true);
            Core().RequestLogin(Core().CurPhoneNumber(), std::nullopt, code, loginCallback,
                                LoginMode::SMS_CODE);
        } else {
            const std::string password = C::InputText(*self, G::INPUT_PWD_PASSWORD);
            if (!RillUtils::isPassword(password)) {
                C::ShowError(TextConst::MSG_INVALID_PASSWORD);
                return;
            }
            Center().SetProgressBarState(true);
            Core().RequestLogin(Core().CurPhoneNumber(), password, std::nullopt, loginCallback,
                                LoginMode::PASSWORD);
        }
    });
    return ui;
}

} // namespace RillSDK
