#pragma once

#include "sdk/account/ResponseInfo.h"

namespace RillSDK {

// Result of an SMS request; the three arguments are free for the host.
class CommonCallbackInfo : public ResponseInfo {
public:
    std::optional<std::string> arg_1;
    std::optional<std::string> arg_2;
    std::optional<std::string> arg_3;
};

} // namespace RillSDK
