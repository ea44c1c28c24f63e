/*
 * Names the account server's error codes as text, the form in which ResponseInfo carries
 * serviceErrorCode, so they can be compared directly without parsing a number.
 */
#pragma once

#include <string_view>

namespace RillSDK {

// Error codes of the account server.
struct ServerErrorCode {
    static constexpr std::string_view INVALID_USER_ID = "110";
    static constexpr std::string_view PERMISSION_ERROR = "200";
    // The codes 452 to 454 concern the token: invalid, not matching the open id, or expired.
    static constexpr std::string_view INVALID_TOKEN = "452";
    static constexpr std::string_view TOKEN_OPENID_MISMATCH = "453";
    static constexpr std::string_view TOKEN_EXPIRE = "454";
    static constexpr std::string_view FAIL_TO_FIND_ACCOUNT = "455";
    static constexpr std::string_view ACCOUNT_BINDED_PREVIOUSLY = "456";
    // The codes 1001 to 1006 all concern the SMS code.
    static constexpr std::string_view INVALID_SMS_CODE = "1001";
    static constexpr std::string_view SMS_CODE_EXCEEDS_LIMITS = "1002";
    static constexpr std::string_view SMS_CODE_EXCEEDS_UP_LIMITS = "1003";
    static constexpr std::string_view SMS_CODE_NOT_MATCH = "1004";
    static constexpr std::string_view SMS_CODE_EXPIRE = "1005";
    static constexpr std::string_view SMS_CODE_TRY_TOO_MANY_TIMES = "1006";
    static constexpr std::string_view INVALID_ACCOUNT_PASSOWRD = "1011";
};

} // namespace RillSDK
