#pragma once

#include <optional>
#include <string>

namespace RillSDK {

// The error part of a result: server code, server message and the user text for it.
class ResponseInfo {
public:
    virtual ~ResponseInfo() = default;

    std::optional<std::string> serviceErrorCode;
    std::optional<std::string> serviceMsg;
    std::optional<std::string> serviceErrorCodeTranslated;
};

} // namespace RillSDK
