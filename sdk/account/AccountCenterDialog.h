/*
 * Declares the builders of the account centre's panels and the object paths they look up.
 * GetDialog is the entry: it calls the other six and combines their results into one dialog. All
 * take the same game object, and a panel's builder finds its own part under it by its DLG_ path.
 */
#pragma once

#include "sdk/account/UIBase.h"

namespace RillSDK {

// The account centre: account info, setting a password, binding a guest or a channel account to a
// phone number, and the success panel.
class AccountCenterDialog {
public:
    // DLG_ paths and the two outer controls, BUTTON_BACK and CENTER_TITLE, start at the dialog's
    // game object; the rest start at their own panel. That is why several constants can share one
    // text: FuncButton/ is a different button under AccountInfoPanel, SmsCodePanel and
    // PasswordPanel. Within one panel's control list a path has to stay unique to tell the
    // controls apart.
    struct GObjName {
        static constexpr const char* BUTTON_BACK = "BgPanel/BtnBack/";
        static constexpr const char* CENTER_TITLE = "BgPanel/TextTitle/";
        static constexpr const char* DLG_ACCOUNT_INFO = "BgPanel/AccountInfoPanel/";
        static constexpr const char* LABEL_CUR_USERNAME = "TextAccount/";
        static constexpr const char* BUTTON_CENTER_CHANGE_ACCOUNT = "ChangeAccountButton/";
        static constexpr const char* BUTTON_CENTER_FUNC = "FuncButton/";
        static constexpr const char* LABEL_CENTER_FUNC = "FuncButton/Text";
        static constexpr const char* DLG_INPUT_SMS_CODE = "BgPanel/SmsCodePanel/";
        static constexpr const char* LABEL_SMS_TITLE = "TextSmsCodeTitle/";
        static constexpr const char* INPUT_SMS_CODE = "InputPasswordCode/";
        static constexpr const char* BUTTON_SMS_SEND = "InputPasswordCode/SendSmsCodeButton/";
        static constexpr const char* BUTTON_SMS_CONFIRM = "FuncButton/";
        static constexpr const char* DLG_INPUT_PWD = "BgPanel/PasswordPanel/";
        static constexpr const char* LABEL_PWD_TITLE = "TextPasswordTitle/";
        static constexpr const char* INPUT_PWD_PASSWORD = "InputPasswordCode/";
        static constexpr const char* BUTTON_PWD_SHOW_PWD = "InputPasswordCode/BtnShow/";
        static constexpr const char* BUTTON_PWD_HIDE_PWD = "InputPasswordCode/BtnHide/";
        static constexpr const char* LABEL_PWD_STRENGTH = "TextLv/";
        // Same object as LABEL_PWD_STRENGTH and parent of the three bars, so switching it off
        // hides the word and the bars together.
        static constexpr const char* PANEL_PWD_STRENGTH = "TextLv/";
        static constexpr const char* IMAGE_PWD_STRENGTH_1 = "TextLv/ImgLv1/";
        static constexpr const char* IMAGE_PWD_STRENGTH_2 = "TextLv/ImgLv2/";
        static constexpr const char* IMAGE_PWD_STRENGTH_3 = "TextLv/ImgLv3/";
        static constexpr const char* BUTTON_PWD_CONFIRM = "FuncButton/";
        static constexpr const char* DLG_PWD_SUCC = "BgPanel/SuccessPanel/";
        static constexpr const char* LABEL_PWD_SUCC_TIP = "Text/";
        static constexpr const char* BUTTON_PWD_SUCC_CONFIRM = "FuncButton/";
        static constexpr const char* BUTTON_PWD_SUCC_CONFIRM_TEXT = "FuncButton/Text";
        static constexpr const char* DLG_BIND_PHONE_NUM = "BgPanel/PhoneNumberPanel/";
        static constexpr const char* INPUT_BIND_PHONE_NUMBER = "InputUsername/";
        static constexpr const char* BUTTON_BIND_PHONE_CONFIRM = "FuncButton/";
        // Lies outside BgPanel, unlike the other panels, so it can be shown while BgPanel is off.
        static constexpr const char* DLG_BINDCHL_PHONE_NUM = "Dialogs/";
        static constexpr const char* INPUT_BINDCHL_PHONE_NUMBER = "BindingDialog/InputUsername/";
        static constexpr const char* BUTTON_BINDCHL_PHONE_CONFIRM = "BindingDialog/LoginButton/";
        static constexpr const char* BUTTON_BINDCHL_CLOSE = "BaseDialog/BtnClose";
        // Counted from Dialogs/: one step up and then down again, which gives the BgPanel/ that
        // holds the other panels.
        static constexpr const char* BACK_GROUND = "../BgPanel/";
    };

    static std::shared_ptr<UIBase> GetDialog(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetAccountInfo(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetInputSms(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetInputPassword(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetSetPwdSucc(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetBindPhoneNumber(Engine::GameObject& go);
    static std::shared_ptr<UIBase> GetBindPhoneNumberForChannel(Engine::GameObject& go);
};

} // namespace RillSDK
