#pragma once

#include <cstdint>

namespace RillSDK {

// The primary dialogs, one template each.
enum class PrimDialogType : std::int32_t {
    INVALID = 0,
    LOGIN = 1,
    ACCOUNT_CENTER = 2,
    LOGIN_SUCC = 3,
    MESSAGE = 4,
    LINKING = 5,
};

} // namespace RillSDK
