#pragma once

#include <string_view>

namespace RillSDK {

// Keys of the key-value store and member names of the saved-account list.
struct RillSDKDataKey {
    static constexpr std::string_view PREFIX = "rillsdk_";
    static constexpr std::string_view SAVED_ACCOUNT_DATA_LIST = "rillsdk_saved_account_data_list";
    static constexpr std::string_view AUTO_LOGIN_NEXT_TIME = "rillsdk_auto_login_next_time";
    static constexpr std::string_view USERNAME_PHONENUMBER = "rillsdk_username_phonenumber";
    static constexpr std::string_view OPENID = "rillsdk_openid";
    static constexpr std::string_view TOKEN = "rillsdk_token";
    static constexpr std::string_view ACCTYPE = "rillsdk_acctype";
};

} // namespace RillSDK
