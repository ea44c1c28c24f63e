#pragma once

#include <cstdint>

namespace RillSDK {

// The error code the account service works with.
enum class RillErrorCode : std::int32_t {
    ERROR_UNKNOWN = -1,
    COMMON_SUCC = 0,
    ERROR_COMMON_FAIL = 1,
    ERROR_COMMON_CANCEL = 2,
    ERROR_COMMON_CONNECTION_FAILED = 3,
    ERROR_COMMON_CONNECTION_TIME_OUT = 100,
};

} // namespace RillSDK
