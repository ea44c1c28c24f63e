/*
 * Gives the account kinds as compile-time texts, one distinct string each, so that code which
 * sends or compares a kind shares a single spelling.
 */
#pragma once

#include <string_view>

// Account kinds of the channel SDK.
struct PylonAccountType {
    static constexpr std::string_view DEVICE_ID = "device_id";
    static constexpr std::string_view PHONE_NUMBER = "phone_number";
    static constexpr std::string_view OPEN_TOKEN = "open_token";
    static constexpr std::string_view NAME_PWD = "name_pwd";
    static constexpr std::string_view XIAO_MI = "xiaomi";
    static constexpr std::string_view UC = "uc";
    static constexpr std::string_view EWAN = "ewan";
};
