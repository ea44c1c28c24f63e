/*
 * Holds the fixed texts of the account dialogs as compile-time views, which allocate nothing and
 * stay valid for the whole run. The Chinese literals take several bytes per character, so size()
 * is not a character count: in UTF-8, the two characters of TITLE_ERROR give 6.
 */
#pragma once

#include <string_view>

namespace RillSDK {

// User texts of the account module. The SMS service number is a deployment setting (AccountSettings).
struct TextConst {
    static constexpr std::string_view GAME_NAME = "Saltmarch";
    static constexpr std::string_view TITLE_ERROR = "错误";
    static constexpr std::string_view TITLE_TIP = "提示";
    static constexpr std::string_view MSG_CONN_TIME_OUT = "连接超时";
    // The texts beginning with 无效 call the input invalid, while those ending in 错误 below call it
    // wrong.
    static constexpr std::string_view MSG_INVALID_PHONE_NUMBER = "无效的手机号";
    static constexpr std::string_view MSG_INVALID_SMS_CODE = "无效的验证码";
    static constexpr std::string_view MSG_INVALID_PASSWORD = "无效的密码";
    static constexpr std::string_view MSG_WRONG_SMS_CODE = "验证码错误";
    static constexpr std::string_view MSG_WRONG_PASSWORD = "密码错误";
    // Names account and password together, so the user is not told which of them was wrong.
    static constexpr std::string_view MSG_WRONG_USERNAME_PASSWORD = "账号密码错误";
    static constexpr std::string_view MSG_NOT_SUPPORT = "功能还未开放";
    static constexpr std::string_view MSG_COMMING_SOON = "即将到来";
    static constexpr std::string_view MSG_UNKNOW_ERROR = "未知错误";
    static constexpr std::string_view MSG_NEED_LOGIN = "请先登录";
    static constexpr std::string_view MSG_NOT_LOGIN = "未登录";
    static constexpr std::string_view MSG_GUEST_NOT_RECOMMEND =
        "将创建游客账号以便快速登录，建议使用手机登录或者尽快绑定！";
    static constexpr std::string_view MSG_LOGOUT = "确定登出吗？";
    static constexpr std::string_view MSG_NO_SAVED_ACCOUNT = "没有已保存的账户";
    static constexpr std::string_view BUTTON_BIND_PHONE_NUM = "绑定手机号";
    static constexpr std::string_view BUTTON_CHANGE_PWD = "设置密码";
    // {0} the SMS body, {1} the service number.
    static constexpr std::string_view MSG_SMS_CODE_EXCEEDS_LIMITS =
        "您申请的验证码过多，请编辑信息:{0}，发送至{1}获得验证码";
    // Texts of this kind fill {0} above.
    static constexpr std::string_view SMS_BODY_BIND = "qmzb";
    static constexpr std::string_view SMS_BODY_VERIFY = "qmza";
    // The trailing space is part of the value and separates the prefix from whatever is appended.
    static constexpr std::string_view NAME_GUEST_PRE = "游客 ";
};

} // namespace RillSDK
