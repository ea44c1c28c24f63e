#pragma once

#include <cstdint>

namespace RillSDK {

// Result of every HTTP request.
enum class ResponseCode : std::int32_t { SUCC = 0, FAIL = 1, TIME_OUT = 2, ABORT = 3, UNKNOWN = 4 };

} // namespace RillSDK
