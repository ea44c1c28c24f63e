#pragma once

#include "sdk/account/ResponseInfo.h"

namespace RillSDK {

// Result of a login or an account request; `jsonResponse` is the whole reply of a successful login.
class ResponseAccountInfo : public ResponseInfo {
public:
    std::optional<std::string> openID;
    std::optional<std::string> accID;
    std::optional<std::string> token;
    std::optional<std::string> nickname;
    std::optional<std::string> accType;
    std::optional<std::string> jsonResponse;
};

} // namespace RillSDK
