/*
 * Defines the calls that a customer-service strategy must answer, so the agent can pass player
 * details and open screens without knowing the service.
 */
#pragma once

#include "sdk/agents/PluginStrategy.h"

#include <cstdint>
#include <string>

namespace RillSDK {

// A customer-service screen that knows who the player is.
class CustomerServiceStratBase : public PluginStrategy {
public:
    explicit CustomerServiceStratBase(std::int32_t no) : strategyNo(no) {}

    virtual void Init(const std::string& appKey, const std::string& domain, const std::string& appID) = 0;
    // Takes the player's name, uid and server directly, although each also has its own setter
    // below.
    virtual void ShowMain(const std::string& playerName, const std::string& playerUid,
                          const std::string& serverId, const std::string& showConversationFlag) = 0;
    virtual void showFAQs() = 0;
    virtual void SetName(const std::string& gameName) = 0;
    virtual void SetUserId(const std::string& playerUid) = 0;
    virtual void SetUserName(const std::string& userName) = 0;
    virtual void SetServerId(const std::string& serverId) = 0;

    // Holds the number given to the constructor, which replaces the -1.
    std::int32_t strategyNo = -1;
};

} // namespace RillSDK
