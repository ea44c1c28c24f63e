#pragma once

#include "sdk/account/AccountData.h"

namespace RillSDK {

// A partner channel's account handed over for binding; its account type is the channel id.
class AccountDataChannel : public AccountData {
public:
    AccountDataChannel(std::optional<std::string> channelName, std::optional<std::string> uid,
                       std::optional<std::string> dispName, std::optional<std::string> openID,
                       std::optional<std::string> token, std::optional<std::string> accType)
        : AccountData(std::move(dispName), std::move(openID), std::move(token), std::move(accType)),
          uid(std::move(uid)), channelName(std::move(channelName)) {}

    std::optional<std::string> uid;
    std::optional<std::string> channelName;
};

} // namespace RillSDK
