#pragma once

#include <string>

namespace RillSDK {

// The error part of a server reply; the code stays text, since servers send numbers or text.
class ServiceError {
public:
    std::string code;
    std::string msg;
};

} // namespace RillSDK
