/*
 * Forwards each push operation to a shared PushSdkBridge, which makes the actual Java calls. The
 * strategy adds no state of its own beyond its number, and some names change on the way, such as
 * BindAccount to BindWithAccountID.
 */
#pragma once

#include "sdk/account/NonMonoSingleton.h"
#include "sdk/agents/PushNotificationStratBase.h"
#include "sdk/agents/PushSdkBridge.h"

namespace RillSDK {

// Hands every call to the push helper's bridge.
class PushNotificationStratPushSdk : public PushNotificationStratBase {
public:
    explicit PushNotificationStratPushSdk(std::int32_t no) : PushNotificationStratBase(no) {}

    void Init(std::uint32_t appID, const std::string& appKey) override { Bridge().Init(appID, appKey); }
    void BindAccount(const std::string& accountID) override { Bridge().BindWithAccountID(accountID); }
    void UnbindAccount(const std::string& accountID) override { Bridge().UnbindWithAccountID(accountID); }
    void BindTag(const std::string& tag) override { Bridge().BindWithTag(tag); }
    void UnbindTag(const std::string& tag) override { Bridge().UnbindWithTag(tag); }
    void StopNotification() override { Bridge().StopNotification(); }

private:
    // Fetched from the singleton on each call instead of being stored, so the strategy does not
    // own the bridge.
    static PushSdkBridge& Bridge() { return NonMonoSingleton<PushSdkBridge>::Instance(); }
};

} // namespace RillSDK
