#pragma once

#include <optional>
#include <string>

namespace RillSDK {

// Base of the account module's result records: the service's error, if any.
struct ResponseInfo {
    virtual ~ResponseInfo() = default;
    std::optional<std::string> serviceErrorCode;
    std::optional<std::string> serviceMsg;
    std::optional<std::string> serviceErrorCodeTranslated;
};

} // namespace RillSDK
