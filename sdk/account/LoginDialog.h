/*
 * Declares the builders of the login view and the paths by which they name its parts. GetDialog is
 * the entry point: it calls the other six and joins their views under the DLG_ paths, which serve
 * as keys both in its table of dialogs and in its table of states. The remaining paths name
 * controls inside a single dialog.
 */
#pragma once

#include "sdk/account/UIBase.h"

namespace RillSDK {

// The login dialog: saved accounts, account type, phone number, SMS code or password, and the
// automatic login placeholder.
class LoginDialog {
public:
    // Control paths are relative to their own dialog, which is how "BtnBack/" and "LoginButton/"
    // can each serve three dialogs. The paths must agree with the object names in the template.
    struct GObjName {
        static constexpr const char* DLG_BASE = "Dialogs/BaseDialog/";
        static constexpr const char* BUTTON_CLOSE = "BtnClose/";
        // Only a key that links the automatic login view to its state; that view is built without
        // an object.
        static constexpr const char* DLG_AUTO_LOGIN = "DUMMY/AUTO_LOGIN";
        static constexpr const char* DLG_CHOOSE_ACCOUNT_TYPE = "Dialogs/AccountDialog/";
        static constexpr const char* BUTTON_CHOOSE_ACCOUNT_BACK = "BtnBack/";
        static constexpr const char* BUTTON_CHOOSE_GUEST = "BtnGuest/";
        static constexpr const char* BUTTON_CHOOSE_PHONE_NUMBER = "BtnMobile/";
        static constexpr const char* DLG_PHONE_NUMBER = "Dialogs/LoginDialog/";
        static constexpr const char* BUTTON_PHONE_NUMBER_BACK = "BtnBack/";
        static constexpr const char* BUTTON_COMMIT_PHONE_NUMBER = "LoginButton/";
        static constexpr const char* INPUT_USERNAME = "InputUsername/";
        static constexpr const char* DLG_CHOOSE_USERNAME = "Dialogs/ChooseAccountDialog/";
        static constexpr const char* BUTTON_CHOOSE_USERNAME_LOGIN = "LoginButton/";
        static constexpr const char* BUTTON_OTHER_USERNAME = "OtherAccountButton/";
        static constexpr const char* BUTTON_SHOW_USERNAME = "AccountButton/";
        static constexpr const char* LABEL_CHOOSE_USERNAME_USERNAME = "AccountButton/TextAccount/";
        static constexpr const char* SROLL_VIEW_USERNAME = "AccountButton/AccountScrollLoopVertical/";
        // Has no closing slash because the entry number follows directly, as in "AccountButton3/".
        // EntryNumber strips this same prefix from the name of a clicked control, so building and
        // parsing change together.
        static constexpr const char* BUTTON_PICK_USERNAME_PRE =
            "AccountButton/AccountScrollLoopVertical/Content/AccountButton";
        static constexpr const char* DLG_PWD = "Dialogs/PasswordDialog/";
        static constexpr const char* PANEL_PWD_TITLE = "TitlePanel/";
        static constexpr const char* BUTTON_PWD_LOGIN = "LoginButton/";
        static constexpr const char* BUTTON_PWD_BACK = "BtnBack/";
        static constexpr const char* BUTTON_PWD_HELP = "HelpButton/";
        static constexpr const char* PANEL_PWD_SELECT_MODE = "FuncSelectPanel/";
        static constexpr const char* BUTTON_PWD_SELECT_SMS_CODE = "FuncSelectPanel/SmsCodeButton/";
        // Lies inside the button it marks, and is shown or hidden by the view's state table.
        static constexpr const char* IMG_PWD_SELECT_SMS_CODE = "FuncSelectPanel/SmsCodeButton/ImgSel/";
        static constexpr const char* BUTTON_PWD_SELECT_PASSWORD = "FuncSelectPanel/PasswordButton/";
        static constexpr const char* IMG_PWD_SELECT_PASSWORD = "FuncSelectPanel/PasswordButton/ImgSel/";
        static constexpr const char* LABEL_PWD_CUR_USERNAME = "TextDes/";
        static constexpr const char* PANEL_PWD_SMS_CODE = "SmsCodeGroup/";
        static constexpr const char* INPUT_PWD_SMS_CODE = "SmsCodeGroup/InputSmsCode/";
        static constexpr const char* BUTTON_PWD_SEND_SMS_CODE = "SmsCodeGroup/SendSmsCodeButton/";
        static constexpr const char* PANEL_PWD_PASSWORD = "PasswordGroup/";
        static constexpr const char* INPUT_PWD_PASSWORD = "PasswordGroup/InputPassword/";
        static constexpr const char* BUTTON_PWD_SHOW_PWD = "PasswordGroup/InputPassword/BtnShow/";
        static constexpr const char* BUTTON_PWD_HIDE_PWD = "PasswordGroup/InputPassword/BtnHide/";
    };

    static std::shared_ptr<UIBase> GetDialog(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetBaseDialog(Engine::GameObject& go);
    // Takes the object only to match the other builders, and does not use it.
    static std::shared_ptr<UIBase> GetAutoLoginDialog(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetChooseAccountType(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetPhoneNumber(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetChooseUsername(Engine::GameObject& go);
    // Serves both the password and the SMS code state.
    static std::shared_ptr<UIBase> GetInputPassword(Engine::GameObject& go);
};

} // namespace RillSDK
