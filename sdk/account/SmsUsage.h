#pragma once

#include <cstdint>

namespace RillSDK {

// What the next SMS code is for.
enum class SmsUsage : std::int32_t { SET_PASSWORD = 0, BIND_PHONE_NUM = 1, BIND_PHONE_NUM_CHANNEL = 2 };

} // namespace RillSDK
