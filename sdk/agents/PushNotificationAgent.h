/*
 * Static entry points that pass push calls to the agent's current strategy by way of the base
 * class's With. The factory given to the base decides which strategies can be chosen: number 0 is
 * the dummy, 1 the one backed by the push helper.
 */
#pragma once

#include "sdk/agents/PluginAgent.h"
#include "sdk/agents/PushNotificationStratBase.h"
#include "sdk/agents/PushNotificationStratFactory.h"

namespace RillSDK {

// Push registration for the scripts; nothing happens before a strategy is chosen.
class PushNotificationAgent : public PluginAgent<PushNotificationAgent, PushNotificationStratBase> {
public:
    // Supplies a factory but no starting strategy, unlike SocialShareAgent, which also hands over
    // a dummy.
    PushNotificationAgent() : PluginAgent(std::make_shared<PushNotificationStratFactory>()) {}

    static void Init(std::uint32_t appID, const std::string& appKey) {
        // The lambda captures the arguments by reference, so it must not be kept beyond this call.
        With([&](auto& s) { s.Init(appID, appKey); });
    }
    static void BindAccount(const std::string& accountID) {
        With([&](auto& s) { s.BindAccount(accountID); });
    }
    static void UnbindAccount(const std::string& accountID) {
        With([&](auto& s) { s.UnbindAccount(accountID); });
    }
    static void BindTag(const std::string& tag) {
        With([&](auto& s) { s.BindTag(tag); });
    }
    static void UnbindTag(const std::string& tag) {
        With([&](auto& s) { s.UnbindTag(tag); });
    }
    static void StopNotification() {
        With([](auto& s) { s.StopNotification(); });
    }
};

} // namespace RillSDK
