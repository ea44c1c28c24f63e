#pragma once

#include <optional>
#include <string>

namespace RillSDK {

// Base of the result records: the service's error, if any, and the user text for it.
class ResponseInfo {
public:
    virtual ~ResponseInfo() = default;

    std::optional<std::string> serviceErrorCode;
    std::optional<std::string> serviceMsg;
    std::optional<std::string> serviceErrorCodeTranslated;
};

} // namespace RillSDK
