/*
 * The kinds of proof a login request can carry, with fixed numbers.
 */
#pragma once

#include <cstdint>

namespace RillSDK {

enum class LoginMode : std::int32_t { PASSWORD = 0, SMS_CODE = 1, DEVICE_ID = 2, OPEN_TOKEN = 3 };

} // namespace RillSDK
