#pragma once

#include <cstdint>

namespace RillSDK {

// The host callback slots of the account module.
enum class CallbackType : std::int32_t {
    NONE = 0,
    COMMON = 1,
    INIT = 2,
    LOGIN = 3,
    LOGOUT = 4,
    CHANGE_PASSWORD = 5,
    BIND_PHONE_NUMBER = 6,
    SEND_SMS_CODE_LOGIN = 7,
    SEND_SMS_CODE_CHANGE_PASSWORD = 8,
    EXIT = 9,
};

} // namespace RillSDK
