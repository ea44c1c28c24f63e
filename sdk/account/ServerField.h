#pragma once

#include <string_view>

namespace RillSDK {

// Member names and account types of the account server.
struct ServerField {
    static constexpr std::string_view KEY_ACCTYPE = "acctype";
    static constexpr std::string_view KEY_ACCID = "accid";
    static constexpr std::string_view KEY_OPENID = "openid";
    static constexpr std::string_view ACCTYPE_DEVICE_ID = "device_id";
    static constexpr std::string_view ACCTYPE_PHONE_NUMBER = "phone_number";
    static constexpr std::string_view ACCTYPE_OPEN_TOKEN = "open_token";
};

} // namespace RillSDK
