#pragma once

#include <optional>
#include <string>

namespace RillSDK {

// One own account: display name (phone number or guest name), open id, token and account type.
class AccountData {
public:
    AccountData() = default;
    AccountData(std::optional<std::string> dispName, std::optional<std::string> openID,
                std::optional<std::string> token, std::optional<std::string> accType)
        : dispName(std::move(dispName)), openID(std::move(openID)), token(std::move(token)),
          accType(std::move(accType)) {}
    virtual ~AccountData() = default;

    std::optional<std::string> dispName;
    std::optional<std::string> openID;
    std::optional<std::string> token;
    std::optional<std::string> accType;
};

} // namespace RillSDK
