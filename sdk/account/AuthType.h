#pragma once

#include <cstdint>

namespace RillSDK {

// How a phone account logs in.
enum class AuthType : std::int32_t { SMS_CODE = 0, PASSWORD = 1 };

} // namespace RillSDK
