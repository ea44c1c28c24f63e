/*
 * Gives scripts static customer-service calls and passes each one to the chosen strategy. As in
 * the crash-report agent, With from the base supplies the strategy to a lambda that makes the
 * actual call. Nothing is stored or checked here, so the strategy receives the arguments just as
 * the script gave them.
 */
#pragma once

#include "sdk/agents/CustomerServiceStratBase.h"
#include "sdk/agents/CustomerServiceStratFactory.h"
#include "sdk/agents/PluginAgent.h"

namespace RillSDK {

// Customer service for the scripts; nothing happens before a strategy is chosen.
class CustomerServiceAgent : public PluginAgent<CustomerServiceAgent, CustomerServiceStratBase> {
public:
    // The factory passed here decides which strategies can be chosen.
    CustomerServiceAgent() : PluginAgent(std::make_shared<CustomerServiceStratFactory>()) {}

    static void Init(const std::string& appKey, const std::string& domain, const std::string& appID) {
        With([&](auto& s) { s.Init(appKey, domain, appID); });
    }
    static void ShowMain(const std::string& playerName, const std::string& playerUid,
                         const std::string& serverId, const std::string& showConversationFlag) {
        // The flag is a text like the rest and is not interpreted on the way.
        With([&](auto& s) { s.ShowMain(playerName, playerUid, serverId, showConversationFlag); });
    }
    static void showFAQs() {
        // Captures nothing, since the call has no arguments to carry.
        With([](auto& s) { s.showFAQs(); });
    }
    static void SetName(const std::string& gameName) {
        With([&](auto& s) { s.SetName(gameName); });
    }
    static void SetUserId(const std::string& playerUid) {
        With([&](auto& s) { s.SetUserId(playerUid); });
    }
    static void SetUserName(const std::string& userName) {
        With([&](auto& s) { s.SetUserName(userName); });
    }
    static void SetServerId(const std::string& serverId) {
        With([&](auto& s) { s.SetServerId(serverId); });
    }
};

} // namespace RillSDK
